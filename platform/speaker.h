// The speaker: tones of a given frequency and waits in milliseconds.
#pragma once

class Speaker {
  public:
    virtual ~Speaker() = default;
    // Starts a tone of the frequency in Hz; 0 switches the speaker off.
    virtual void tone(int frequency) = 0;
    // Waits the given number of milliseconds (a silent speaker need not wait).
    virtual void wait(int milliseconds) = 0;
};

// The speaker in use; the console's speaker unless a test installs a double.
extern Speaker *speaker;

// The real speaker: the console tone where available, else a bell, else silence.
Speaker &console_speaker();
