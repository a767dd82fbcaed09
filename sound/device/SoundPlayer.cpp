/*
 * Converts between millisecond counts and hours, minutes, seconds and milliseconds.
 */
#include "sound/device/SoundPlayer.h"

int ISoundPlayer::MillisecondsToTime(int t, int& hours, int& minutes, int& seconds, int& ms)
{
    if (t < 0)
        return -1;
    // 3723456 gives 1 h, 2 min, 3 s, 456 ms.
    ms = t % 1000;
    seconds = (t / 1000) % 60;
    minutes = (t / 60000) % 60;
    hours = t / 3600000;
    return 0;
}

int ISoundPlayer::TimeToMilliseconds(int& t, int hours, int minutes, int seconds, int ms)
{
    if (hours < 0 || minutes < 0 || seconds < 0 || ms < 0)
        return -1;
    t = hours * 3600000 + minutes * 60000 + seconds * 1000 + ms;
    return 0;
}
