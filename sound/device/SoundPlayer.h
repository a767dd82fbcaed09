#pragma once
// The interface through which the kit's players drive any playable sound: a whole sound in
// memory (CSound), a streamed sound channel (CSoundChannel) or MIDI. Positions and lengths
// are milliseconds; volumes are hundredths of a decibel (0 full, -10000 silence).
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // 0 success, else a failure code of the implementation.
    virtual int Open(const char* name) = 0;
    virtual int Close() = 0;
    virtual int Play() = 0;      // from the beginning
    virtual int Replay() = 0;    // resumes after Pause
    virtual int Stop() = 0;
    virtual int Pause() = 0;
    virtual bool IsPlay() = 0;   // sounding now
    virtual bool IsLoopPlay() = 0;
    virtual int SetLoopPlay(bool loop) = 0;   // for later plays
    virtual int GetCurrentPos() = 0;          // -1 when unknown
    virtual int SetCurrentPos(int ms) = 0;
    virtual int GetLength() = 0;
    virtual int SetVolume(int volume) = 0;    // 0 success
    virtual int GetVolume() = 0;

    // t into hours, minutes, seconds and milliseconds; -1 for a negative t.
    virtual int MillisecondsToTime(int t, int& hours, int& minutes, int& seconds, int& ms);
    // The milliseconds of h:m:s.ms; -1 when a part is negative.
    virtual int TimeToMilliseconds(int& t, int hours, int minutes, int seconds, int ms);
};
