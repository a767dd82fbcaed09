#pragma once
// Opening media files with libavformat and their streams' decoders with libavcodec, for the
// media audio reader and the movie player. Internal to platform/.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <string>

// Opens a local file and reads its stream information; null when it is no media file. The
// name is a file, never a protocol, and whatever the file names stays on the file protocol.
AVFormatContext* OpenMediaFile(const std::string& hostPath);

// Finds the best stream of the type (related to stream `related`, -1 for any) and opens its
// decoder into *codec (threads 0: libavcodec's choice). The stream's index, or -1 (nothing
// left open) when there is none that decodes.
int OpenBestStream(AVFormatContext* format, AVMediaType type, int related, AVCodecContext** codec, int threads = 0);
