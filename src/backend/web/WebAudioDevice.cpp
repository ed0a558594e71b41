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
    if (!Module.pelAudio) Module.pelAudio = { context: new A(), buffers: {}, pending: {} };
    if (Module.pelAudio.context.state === 'suspended') Module.pelAudio.context.resume();
});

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
    a.context.decodeAudioData(copy, function(buffer) { a.buffers[name] = buffer; delete a.pending[name]; },
                              function() { delete a.pending[name]; a.buffers[name] = null; });
});

EM_JS(void, pel_audio_start, (const char* clip), {
    var a = Module.pelAudio;
    if (!a || a.context.state !== 'running') return;
    var buffer = a.buffers[UTF8ToString(clip)];
    if (!buffer) return;
    var source = a.context.createBufferSource();
    source.buffer = buffer;
    source.connect(a.context.destination);
    source.start();
});

EM_JS(int, pel_audio_started, (), { return Module.pelAudio ? 1 : 0; });

}  // namespace

WebAudioDevice::WebAudioDevice(std::vector<std::filesystem::path> roots, Log& log) : roots_(std::move(roots)), log_(log) {
    if (!pel_audio_available()) log_.info("audio: this browser has no Web Audio; the game is silent");
}

void WebAudioDevice::unlock() { pel_audio_unlock(); }

void WebAudioDevice::play(std::string_view clip) {
    if (!pel_audio_started()) return;  // no gesture yet: the browser would not play it
    if (!decodedAll_) {
        // Every clip at the first sound, so later ones are ready when asked for (decoding is
        // asynchronous, and this first one may come a moment late).
        decodedAll_ = true;
        for (const auto& root : roots_) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(root / "sounds", ec)) {
                if (entry.path().extension() != ".wav") continue;
                const std::string other = "sounds/" + entry.path().stem().string();
                std::ifstream in(entry.path(), std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (!pel_audio_known(other.c_str()) && !bytes.empty())
                    pel_audio_decode(other.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
            }
        }
    }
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
