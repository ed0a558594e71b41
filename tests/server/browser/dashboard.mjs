// The dashboard as a browser meets it: login first, the tuning form refused without its CSRF
// token and taken with it, the next opening reply carrying the new tuning, nothing loaded from
// anywhere but the server. Arguments: base address, password, the two markers, chromium's path.
import puppeteer from 'puppeteer-core';

const [base, password, marker1, marker2, chromium, shot] = process.argv.slice(2);
const fail = (why) => { console.error('FAIL: ' + why); process.exitCode = 1; };
const form = (fields) => fields.map(([k, v]) => encodeURIComponent(k) + '=' + encodeURIComponent(v)).join('&');

async function report(table, pairs, player) {
  const standard = [['vl_platform', 'Linux'], ['vl_user_local_id', player], ['vl_versiyon', '1'],
    ['vl_user_device_date', '1/3/2027 9:00:00 AM'], ['vl_versiyon_ilk', '1'], ['vl_user_other', 'Device Name:b;'],
    ['vl_acilis_sayisi', '1'], ['vl_language', 'English']];
  const fields = [['tb', table]];
  for (const [n, v] of [...pairs, ...standard]) fields.push(['names[]', n], ['values[]', v]);
  fields.push(['zb[]', marker1], ['zb[]', marker2]);
  const r = await fetch(base + 'add/', { method: 'POST', body: form(fields),
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' } });
  if (r.status !== 200) throw new Error(table + ' answered ' + r.status);
  return r.text();
}
const level = (no, status, seconds) => [['puzzle_name', 'cadi'], ['puzzle_count', '16'], ['level_no', String(no)],
  ['level_other', ''], ['level_status', String(status)], ['level_time', String(seconds)]];

for (const p of ['a', 'b', 'c']) await report('pelmora_game_playing', level(0, 0, 0), p);
await report('pelmora_game_playing', level(0, 1, 30), 'a');
await report('pelmora_game_playing', level(0, 1, 50), 'b');
await report('pelmora_app_opening', [], 'a');

const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run'] });
try {
  const page = await browser.newPage();
  page.setDefaultTimeout(20000);
  const foreign = [];
  page.on('request', (req) => { if (!req.url().startsWith(base)) foreign.push(req.url()); });

  await page.goto(base);
  if (!(await page.$('#password')) || (await page.$('#funnel'))) fail('the dashboard showed before a login');
  // A form post without the token, from the page itself: refused.
  const bare = await page.evaluate(async () => (await fetch('/tuning', { method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: 'reklamOyunSonuCikmaYuzdesi=40&reklamKacSaniyedeBirCiksin=90&isPublishertatics=0' })).status);
  if (bare !== 403) fail('tuning without a login answered ' + bare);

  await page.type('#password', password);
  await Promise.all([page.waitForNavigation(), page.click('#login')]);
  if (!(await page.$('#funnel'))) fail('no dashboard after the login');
  const row = await page.$$eval('#funnel tr', (rows) => rows[1] ? [...rows[1].cells].map((c) => c.textContent) : []);
  if (row.join(' ') !== '0 3 2 30 0') fail('funnel row for level 0 reads "' + row.join(' ') + '"');
  if (shot) await page.screenshot({ path: shot, fullPage: true });

  // The same form with its token taken out: refused, the tuning unchanged.
  await page.evaluate(() => document.querySelector('#tuning input[name=csrf]').remove());
  await page.$eval('#tuning input[name=reklamOyunSonuCikmaYuzdesi]', (e) => { e.value = '40'; });
  const refused = await Promise.all([page.waitForNavigation(), page.click('#save')]);
  if (refused[0].status() !== 403) fail('tuning without the token answered ' + refused[0].status());
  let tuning = JSON.parse(await report('pelmora_app_opening', [], 'b'));
  if (tuning.settingNumber !== 125) fail('a refused form changed the tuning: ' + JSON.stringify(tuning));

  await page.goto(base);
  await page.$eval('#tuning input[name=reklamOyunSonuCikmaYuzdesi]', (e) => { e.value = '40'; });
  await page.$eval('#tuning input[name=reklamKacSaniyedeBirCiksin]', (e) => { e.value = '90'; });
  await Promise.all([page.waitForNavigation(), page.click('#save')]);
  const shown = await page.$eval('#settingNumber', (e) => e.textContent);
  if (shown !== '126') fail('the page shows setting number ' + shown);
  tuning = JSON.parse(await report('pelmora_app_opening', [], 'c'));
  if (tuning.settingNumber !== 126 || tuning.reklamOyunSonuCikmaYuzdesi !== 40 || tuning.reklamKacSaniyedeBirCiksin !== 90)
    fail('the next opening reply carries ' + JSON.stringify(tuning));
  if (foreign.length) fail('the page loaded from elsewhere: ' + foreign.join(', '));
} finally {
  await browser.close();
}
if (!process.exitCode) console.log('dashboard in chromium: all rules hold');
