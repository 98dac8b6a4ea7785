// The real speaker: the Linux console's tone ioctl with real waits where a virtual console
// accepts it; otherwise one bell per chime on a terminal, or silence without waiting.
#include "platform/speaker.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <initializer_list>

#include "platform/signals.h"

namespace {

constexpr long PIT_FREQUENCY = 1193180; // the tone ioctl takes this clock divided by Hz

enum class SpeakerKind { ConsoleTone, Bell, Silent };

class ConsoleSpeaker : public Speaker {
  public:
    void tone(int frequency) override {
        choose();
        if (kind == SpeakerKind::ConsoleTone) {
            long divisor = frequency > 0 ? PIT_FREQUENCY / frequency : 0;
            ioctl(tone_fd, KIOCSOUND, divisor);
        } else if (kind == SpeakerKind::Bell) {
            // The first tone after silence starts a chime: one bell for it.
            if (frequency > 0 && !sounding) {
                std::fputs("\a", stdout);
                std::fflush(stdout);
            }
        }
        sounding = frequency > 0;
    }

    void wait(int milliseconds) override {
        choose();
        if (kind != SpeakerKind::ConsoleTone || milliseconds <= 0) return;
        timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
        // A stop request cuts the wait short: the game is about to end.
        while (nanosleep(&pause, &pause) != 0 && !stop_requested()) {}
    }

  private:
    // On first use: a virtual console on standard output or input that accepts the tone
    // ioctl (switching the tone off as the probe), else a terminal bell, else nothing.
    void choose() {
        if (chosen) return;
        chosen = true;
        for (int fd : {STDOUT_FILENO, STDIN_FILENO}) {
            if (isatty(fd) == 1 && ioctl(fd, KIOCSOUND, 0) == 0) {
                kind = SpeakerKind::ConsoleTone;
                tone_fd = fd;
                return;
            }
        }
        kind = isatty(STDOUT_FILENO) == 1 ? SpeakerKind::Bell : SpeakerKind::Silent;
    }

    bool chosen = false;                    // choose() has run
    SpeakerKind kind = SpeakerKind::Silent; // how tones are given
    int tone_fd = -1;                       // descriptor of the virtual console
    bool sounding = false;                  // the last tone was not 0
};

} // namespace

Speaker &console_speaker() {
    static ConsoleSpeaker real;
    return real;
}

Speaker *speaker = &console_speaker();
