/*
 * Plays WAV clips and one music loop through the browser's Web Audio. The JavaScript state lives
 * on Module: pelAudio, with the context, buffers and gains, exists only after the first unlock(),
 * while the wanted loop and the pause flag are kept apart so that they can be set before it.
 * unlock() creates the context and then has the live device decode the files it finds. Each
 * finished decode calls applyMusic() again, so a loop asked for early starts when its buffer
 * arrives.
 */
#include "backend/web/WebAudioDevice.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/Log.h"

namespace pel {

namespace {

EM_JS(int, pel_audio_available, (), {
    return (typeof AudioContext !== 'undefined' || typeof webkitAudioContext !== 'undefined') ? 1 : 0;
});

EM_JS(void, pel_audio_unlock, (), {
    var A = typeof AudioContext !== 'undefined' ? AudioContext : (typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null);
    if (!A) return;
    if (!Module.pelAudio) {
        var a = { context: new A(), buffers: {}, pending: {}, effects: 0, music: null };
        // Every loop passes through this one gain, so ducking for effects does not disturb the
        // fade each loop has on its own gain.
        a.musicGain = a.context.createGain();
        a.musicGain.connect(a.context.destination);
        // Starts the wanted loop once its buffer is there, fading out whatever played before.
        a.applyMusic = function() {
            var want = Module.pelMusicWanted || "";
            // Called after every finished decode, so a loop that is already playing must be left
            // alone or it would restart.
            if (a.music && a.music.name === want) return;
            var now = a.context.currentTime;
            if (a.music) {
                // Pins the present value as the start of the ramp. The source stops at 0.65 s,
                // just after the 0.6 s fade has reached zero, so the cut falls in silence.
                a.music.gain.gain.setValueAtTime(a.music.gain.gain.value, now);
                a.music.gain.gain.linearRampToValueAtTime(0, now + 0.6);
                a.music.source.stop(now + 0.65);
                a.music = null;
            }
            var buffer = want ? a.buffers[want] : null;
            // The old loop is already fading by now; a wanted clip still being decoded starts from
            // the decode callback instead.
            if (!buffer) return;
            var source = a.context.createBufferSource();
            source.buffer = buffer;
            source.loop = true;
            var gain = a.context.createGain();
            gain.gain.setValueAtTime(0, now);
            gain.gain.linearRampToValueAtTime(1, now + 0.6);
            source.connect(gain);
            gain.connect(a.musicGain);
            source.start(now);
            a.music = { name: want, source: source, gain: gain };
        };
        Module.pelAudio = a;
    }
    if (Module.pelAudio.context.state === 'suspended' && !Module.pelAudioPaused) Module.pelAudio.context.resume();
    Module.pelAudio.applyMusic();
});

EM_JS(void, pel_audio_want_music, (const char* clip), {
    Module.pelMusicWanted = UTF8ToString(clip);
    if (Module.pelAudio) Module.pelAudio.applyMusic();
});

// unlock() reads this flag before it resumes a suspended context, so a tap during a pause does not
// bring the sound back.
EM_JS(void, pel_audio_pause, (int paused), {
    Module.pelAudioPaused = paused ? true : false;
    var a = Module.pelAudio;
    if (!a) return;
    if (paused) a.context.suspend(); else a.context.resume();
});

// A failed decode leaves a null buffer and nothing pending, so the clip counts as unknown and the
// next play() of it tries the file again.
EM_JS(int, pel_audio_known, (const char* clip), {
    var a = Module.pelAudio;
    var name = UTF8ToString(clip);
    return a && (a.buffers[name] || a.pending[name]) ? 1 : 0;
});

// Decodes the WAV bytes into a buffer kept under the clip's name.
EM_JS(void, pel_audio_decode, (const char* clip, const unsigned char* bytes, int size), {
    var a = Module.pelAudio;
    if (!a) return;
    var name = UTF8ToString(clip);
    var copy = HEAPU8.slice(bytes, bytes + size).buffer;
    a.pending[name] = true;
    a.context.decodeAudioData(copy, function(buffer) { a.buffers[name] = buffer; delete a.pending[name]; a.applyMusic(); },
                              function() { delete a.pending[name]; a.buffers[name] = null; });
});

// Starts an effect only when the context runs and the buffer is there; a clip still decoding is
// skipped, not queued. Effects go straight to the destination, past musicGain, so the ducking does
// not touch them.
EM_JS(void, pel_audio_start, (const char* clip), {
    var a = Module.pelAudio;
    if (!a || a.context.state !== 'running') return;
    var buffer = a.buffers[UTF8ToString(clip)];
    if (!buffer) return;
    var source = a.context.createBufferSource();
    source.buffer = buffer;
    source.connect(a.context.destination);
    // The music steps back while effects play and comes back once the last has ended.
    var now = a.context.currentTime;
    a.effects++;
    a.musicGain.gain.cancelScheduledValues(now);
    a.musicGain.gain.setValueAtTime(a.musicGain.gain.value, now);
    a.musicGain.gain.linearRampToValueAtTime(0.35, now + 0.08);
    source.onended = function() {
        // With two effects overlapping the count goes 2, 1, 0: the music stays ducked when the
        // first ends and rises only after the second.
        if (--a.effects > 0) return;
        var t = a.context.currentTime;
        a.musicGain.gain.cancelScheduledValues(t);
        a.musicGain.gain.setValueAtTime(a.musicGain.gain.value, t);
        a.musicGain.gain.linearRampToValueAtTime(1, t + 0.6);
    };
    source.start();
});

EM_JS(int, pel_audio_started, (), { return Module.pelAudio ? 1 : 0; });

}  // namespace

WebAudioDevice* WebAudioDevice::live_ = nullptr;

WebAudioDevice::WebAudioDevice(std::vector<std::filesystem::path> roots, Log& log) : roots_(std::move(roots)), log_(log) {
    live_ = this;
    if (!pel_audio_available()) log_.info("audio: this browser has no Web Audio; the game is silent");
}

void WebAudioDevice::unlock() {
    pel_audio_unlock();
    if (live_) live_->decodeAll();
}

WebAudioDevice::~WebAudioDevice() {
    if (live_ == this) live_ = nullptr;
}

void WebAudioDevice::decodeAll() {
    // Returns without setting decodedAll_ while there is no context, so an early call does not use
    // up the single pass.
    if (decodedAll_ || !pel_audio_started()) return;
    // Every clip at once, so later ones are ready when asked for (decoding is asynchronous).
    decodedAll_ = true;
    for (const auto& root : roots_) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / "sounds", ec)) {
            if (entry.path().extension() != ".wav") continue;
            // The name keeps the folder: root/sounds/tap.wav becomes sounds/tap, the form play()
            // turns back into a path. Once a root has given a clip, the same name in a later root
            // is passed over as known.
            const std::string other = "sounds/" + entry.path().stem().string();
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!pel_audio_known(other.c_str()) && !bytes.empty())
                pel_audio_decode(other.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<int>(bytes.size()));
        }
    }
}

// The string copy gives the C call its terminating zero, which a string_view need not have.
void WebAudioDevice::loopMusic(std::string_view clip) { pel_audio_want_music(std::string(clip).c_str()); }

void WebAudioDevice::pauseOutput(bool paused) { pel_audio_pause(paused ? 1 : 0); }

void WebAudioDevice::play(std::string_view clip) {
    if (!pel_audio_started()) return;  // no gesture yet: the browser would not play it
    decodeAll();  // the first of them may come a moment late
    const std::string name(clip);
    if (!pel_audio_known(name.c_str())) {
        for (const auto& root : roots_) {
            std::ifstream in(root / (name + ".wav"), std::ios::binary);
            if (!in) continue;
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            pel_audio_decode(name.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                             static_cast<int>(bytes.size()));
            break;
        }
    }
    pel_audio_start(name.c_str());
}

}  // namespace pel
