#!/usr/bin/env bash
# Makes the compressed sound fixtures of tests/platform/codec/fixtures (run by hand; needs
# ffmpeg, which the build does not). Each is a 440 Hz sine:
#   tone.mp3        0.5 s, 22050 Hz mono, 32 kbit/s MPEG-2 layer 3, no info frame, with an
#                   ID3v2.3 tag in front and an ID3v1 "TAG" record at the end
#   tone-adpcm.wav  1 s, 8000 Hz mono IMA ADPCM in a RIFF WAVE file
set -euo pipefail
out="$(dirname "$0")/../tests/platform/codec/fixtures"
mkdir -p "$out"
ffmpeg -v error -y -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=0.5" -ac 1 \
  -c:a libmp3lame -b:a 32k -write_xing 0 -id3v2_version 3 -write_id3v1 1 \
  -metadata title=tone "$out/tone.mp3"
ffmpeg -v error -y -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=1" -ac 1 \
  -c:a adpcm_ima_wav -fflags +bitexact -flags:a +bitexact "$out/tone-adpcm.wav"
