// The media-framework reader (libavformat) and the codec converters (libmpg123, libavcodec)
// on the fixtures that scripts/make-sound-fixtures.sh makes: a 0.5 s 440 Hz MP3 (22050 Hz
// mono) and a 1 s 440 Hz IMA ADPCM WAVE (8000 Hz mono, 1024-byte blocks).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/codec/LibavApi.h"
#include "platform/codec/MediaAudioReader.h"
#include "platform/codec/PcmConverter.h"
#include "platform/fs/HostPath.h"

namespace {

std::string Fixture(const char* name)
{
    // Open takes the engine's form of a path, so the host path of the fixture folder is converted
    // first.
    std::string engine;
    HostToEnginePath(std::string(QLS_TEST_FIXTURES) + "/" + name, engine);
    return engine;
}

std::vector<std::uint8_t> FixtureBytes(const char* name)
{
    // The host path read raw; a missing file gives an empty vector.
    std::ifstream in(std::string(QLS_TEST_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Upward zero crossings per second over the middle half of 16-bit mono PCM (the ends hold
// the encoder's padding): the tone's frequency.
double Frequency(const std::vector<std::int16_t>& samples, std::uint32_t rate)
{
    // With 8000 samples the window is 2000 to 6000, 4000 samples; 220 upward crossings there give
    // 220 * 8000 / 4000 = 440 Hz.
    const std::size_t from = samples.size() / 4, to = samples.size() * 3 / 4;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            ++crossings;
    return crossings * static_cast<double>(rate) / static_cast<double>(to - from);
}

double Rms(const std::vector<std::int16_t>& samples)
{
    double sum = 0;
    for (auto s : samples)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / samples.size());
}

std::vector<std::int16_t> ReadAll(MediaAudioReader& reader)
{
    std::vector<std::int16_t> all;
    std::int16_t chunk[1000];
    // Read takes and returns byte counts, so got / 2 samples are kept; the loop ends on the first
    // read that yields nothing.
    while (const std::uint32_t got = reader.Read(chunk, sizeof chunk))
        all.insert(all.end(), chunk, chunk + got / 2);
    return all;
}

TEST(MediaAudioReader, DecodesMp3AndAdpcmToSixteenBitWithScannedLengths)
{
    struct Case {
        const char* file;
        std::uint32_t rate;
        std::uint64_t minFrames, maxFrames;
    };
    // 0.5 s at 22050 Hz is 11025 frames, with room for two 1152-sample MPEG frames of padding; the
    // ADPCM tone is 1 s at 8000 Hz.
    const Case cases[] = {{"tone.mp3", 22050, 11025, 11025 + 2 * 1152}, {"tone-adpcm.wav", 8000, 8000, 8164}};
    for (const Case& c : cases) {
        auto reader = MediaAudioReader::Open(Fixture(c.file));
        ASSERT_TRUE(reader) << c.file;
        const WAVEFORMATEX& f = reader->Format();
        EXPECT_EQ(f.wFormatTag, kWaveFormatPcm);
        EXPECT_EQ(f.nChannels, 1);
        EXPECT_EQ(f.nSamplesPerSec, c.rate);
        EXPECT_EQ(f.wBitsPerSample, 16);
        EXPECT_EQ(f.nAvgBytesPerSec, c.rate * 2);
        EXPECT_GE(reader->LengthFrames(), c.minFrames) << c.file;
        EXPECT_LE(reader->LengthFrames(), c.maxFrames) << c.file;
        const auto samples = ReadAll(*reader);
        // The decoded count must lie within one MPEG frame of the scanned length.
        EXPECT_NEAR(static_cast<double>(samples.size()), static_cast<double>(reader->LengthFrames()), 1152.0) << c.file;
        EXPECT_NEAR(Frequency(samples, c.rate), 440.0, 20.0) << c.file;
        EXPECT_GT(Rms(samples), 1000.0) << c.file;
        EXPECT_EQ(reader->PositionFrames(), samples.size());
        // After the last sample a read of no bytes yields 0.
        EXPECT_EQ(reader->Read(nullptr, 0), 0u);
    }
}

TEST(MediaAudioReader, SeeksToTheExactFrame)
{
    // IMA ADPCM decodes the same from any block; MP3 after a seek may differ by rounding
    // in the first frames after the packets it was decoded from again.
    struct Case {
        const char* file;
        int tolerance;
    };
    // IMA ADPCM must match the full decode exactly; MP3 may differ by up to 64 per sample.
    for (const Case& c : {Case {"tone-adpcm.wav", 0}, Case {"tone.mp3", 64}}) {
        auto reader = MediaAudioReader::Open(Fixture(c.file));
        ASSERT_TRUE(reader);
        const auto all = ReadAll(*reader);
        // Every frame listed plus 64 lies inside both files, the shorter of which has 8000 frames;
        // 64 samples is 128 bytes, sizeof got.
        for (std::uint64_t frame : {0, 1, 2041, 5000, 7000}) {
            ASSERT_TRUE(reader->SeekFrame(frame));
            EXPECT_EQ(reader->PositionFrames(), frame);
            std::int16_t got[64];
            ASSERT_EQ(reader->Read(got, sizeof got), sizeof got) << c.file << " " << frame;
            for (int i = 0; i < 64; ++i)
                ASSERT_NEAR(got[i], all[frame + i], c.tolerance) << c.file << " " << frame << "+" << i;
        }
    }
}

TEST(MediaAudioReader, RefusesWhatIsNotDecodableAudio)
{
    // A text file named .mp3 shows that the extension does not make a file decodable; a missing
    // file and an empty path are refused too.
    const std::string folder = std::string(QLS_TEST_BINARY_DIR) + "/codec-scratch";
    std::string command = "mkdir -p '" + folder + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ofstream(folder + "/text.mp3") << "plain text, not a sound at all\r\n";
    std::string engine;
    HostToEnginePath(folder + "/text.mp3", engine);
    EXPECT_FALSE(MediaAudioReader::Open(engine));
    HostToEnginePath(folder + "/missing.ogg", engine);
    EXPECT_FALSE(MediaAudioReader::Open(engine));
    EXPECT_FALSE(MediaAudioReader::Open(""));
}

// The fixture's "fmt " record and "data" bytes (the fixture is a plain RIFF file).
void SplitWave(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& format, std::vector<std::uint8_t>& data)
{
    // Chunks start past the 12-byte RIFF header; each has a 4-byte name and a 4-byte size, and odd
    // sizes take a pad byte, so a 20-byte "fmt " chunk at 12 is followed by one at 40.
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        std::uint32_t size = 0;
        std::memcpy(&size, &file[at + 4], 4);
        const auto body = file.begin() + static_cast<std::ptrdiff_t>(at + 8);
        if (std::memcmp(&file[at], "fmt ", 4) == 0)
            format.assign(body, body + size);
        if (std::memcmp(&file[at], "data", 4) == 0)
            data.assign(body, body + size);
        at += 8 + size + (size & 1);
    }
}

TEST(PcmConverter, ConvertsAdpcmPieceByPieceAsTheMediaReaderDoes)
{
    std::vector<std::uint8_t> format, data;
    SplitWave(FixtureBytes("tone-adpcm.wav"), format, data);
    // 20 bytes: the 18-byte WAVEFORMATEX with cbSize at bytes 16 and 17, then 2 bytes of codec
    // data.
    ASSERT_EQ(format.size(), 20u);
    std::unique_ptr<PcmConverter> converter;
    ASSERT_EQ(PcmConverter::Open(format.data(), format.size(), converter), PcmConverter::kOpened);
    EXPECT_EQ(converter->OutputFormat().nSamplesPerSec, 8000u);
    EXPECT_EQ(converter->OutputFormat().nChannels, 1);

    // Fed in odd pieces into a small buffer: nothing is lost, output waits in the converter.
    std::vector<std::int16_t> out;
    std::int16_t room[300];
    // 333-byte pieces cut across the 1024-byte blocks, and 600 bytes of room are less than one
    // block decodes to, so each piece is drained with empty input until Convert returns 0.
    for (std::size_t at = 0; at < data.size(); at += 333) {
        const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(333, data.size() - at));
        std::uint32_t got = converter->Convert(&data[at], n, room, sizeof room);
        while (got > 0) {
            out.insert(out.end(), room, room + got / 2);
            got = converter->Convert(nullptr, 0, room, sizeof room);
        }
    }
    auto reader = MediaAudioReader::Open(Fixture("tone-adpcm.wav"));
    ASSERT_TRUE(reader);
    EXPECT_EQ(out, ReadAll(*reader));

    for (std::size_t at = 0; at < data.size(); at += 1000)
        converter->ScanFeed(&data[at], static_cast<std::uint32_t>(std::min<std::size_t>(1000, data.size() - at)));
    EXPECT_EQ(converter->ScanFrames(), out.size());

    // After a reset, decoding starts afresh at a block.
    converter->Reset();
    // A 1024-byte mono IMA block holds a 4-byte header with one sample and 1020 bytes of two
    // samples each, 2041 samples, so the second block starts at sample 2041.
    const std::uint32_t got = converter->Convert(&data[1024], 1024, room, sizeof room);
    EXPECT_EQ(got, sizeof room);
    EXPECT_EQ(std::vector<std::int16_t>(room, room + 300), std::vector<std::int16_t>(out.begin() + 2041, out.begin() + 2341));
}

TEST(PcmConverter, DecodesMpegAudioWithLibmpg123AndScansItsFrames)
{
    const auto file = FixtureBytes("tone.mp3");
    ASSERT_GT(file.size(), 0x3Du + 128);
    // From the first frame header (past the 0x3D-byte ID3v2 tag) to the "TAG" record.
    const std::vector<std::uint8_t> data(file.begin() + 0x3D, file.end() - 128);
    // A hand-built MPEG Layer 3 record: block align 1, no bits per sample and no codec data.
    WAVEFORMATEX format = MakePcm16Format(1, 22050);
    format.wFormatTag = kWaveFormatMpegLayer3;
    format.nAvgBytesPerSec = 4000;
    format.nBlockAlign = 1;
    format.wBitsPerSample = 0;
    format.cbSize = 0;
    std::unique_ptr<PcmConverter> converter;
    ASSERT_EQ(PcmConverter::Open(reinterpret_cast<const std::uint8_t*>(&format), sizeof format, converter),
              PcmConverter::kOpened);
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> room(4096);
    // 100-byte pieces, 8192 bytes of room, then a drain with empty input.
    for (std::size_t at = 0; at < data.size(); at += 100) {
        const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(100, data.size() - at));
        const std::uint32_t got = converter->Convert(&data[at], n, room.data(), 8192);
        out.insert(out.end(), room.begin(), room.begin() + got / 2);
    }
    while (const std::uint32_t got = converter->Convert(nullptr, 0, room.data(), 8192))
        out.insert(out.end(), room.begin(), room.begin() + got / 2);
    EXPECT_NEAR(Frequency(out, 22050), 440.0, 20.0);
    converter->ScanFeed(data.data(), static_cast<std::uint32_t>(data.size()));
    EXPECT_EQ(converter->ScanFrames(), out.size());
    // At 22050 Hz each MPEG frame of this layer decodes to 576 samples, so whole frames give a
    // multiple of 576.
    EXPECT_EQ(out.size() % 576, 0u);
}

TEST(PcmConverter, TagsWithoutADecoderAndPcmAreRefused)
{
    std::unique_ptr<PcmConverter> converter;
    WAVEFORMATEX format = MakePcm16Format(1, 8000);
    // Plain PCM needs no converter and gets kNoCodec like an unknown tag; a 10-byte record is
    // shorter than the 18-byte structure and is refused too.
    EXPECT_EQ(PcmConverter::Open(reinterpret_cast<const std::uint8_t*>(&format), sizeof format, converter),
              PcmConverter::kNoCodec);
    format.wFormatTag = 0x7777;
    EXPECT_EQ(PcmConverter::Open(reinterpret_cast<const std::uint8_t*>(&format), sizeof format, converter),
              PcmConverter::kNoCodec);
    EXPECT_EQ(PcmConverter::Open(reinterpret_cast<const std::uint8_t*>(&format), 10, converter), PcmConverter::kNoCodec);
    EXPECT_FALSE(converter);
}

TEST(PcmConverter, CodecDataClaimedBeyondTheRecordIsCut)
{
    // IMA ADPCM whose cbSize claims 4000 bytes of codec data but holds 2: the codec sees 2.
    std::vector<std::uint8_t> format, data;
    SplitWave(FixtureBytes("tone-adpcm.wav"), format, data);
    // cbSize, little-endian, becomes 0x0FA0 = 4000.
    format[16] = 0xA0;
    format[17] = 0x0F;
    std::unique_ptr<PcmConverter> converter;
    ASSERT_EQ(PcmConverter::Open(format.data(), format.size(), converter), PcmConverter::kOpened);
    std::int16_t room[100];
    // Cut to the 2 bytes present, the codec still opens and decodes a full 100 samples from the
    // first block.
    EXPECT_EQ(converter->Convert(data.data(), 1024, room, sizeof room), sizeof room);
}

// Whether the process has mapped a shared library whose file name holds name.
bool Mapped(const char* name)
{
    // Each line of /proc/self/maps names a mapped file, so a library's name appears once it is
    // loaded.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos)
            return true;
    return false;
}

// An MPEG audio record, decoded by libmpg123 without libav.
std::vector<std::uint8_t> Mp3Record()
{
    // Like the hand-built record above, but average rate and cbSize stay as MakePcm16Format set
    // them.
    WAVEFORMATEX format = MakePcm16Format(1, 22050);
    format.wFormatTag = kWaveFormatMpegLayer3;
    format.nBlockAlign = 1;
    format.wBitsPerSample = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&format);
    return {bytes, bytes + sizeof format};
}

// Each case runs in a fresh process, so that no earlier test has loaded libav.
TEST(LibavLoading, TheLibrariesLoadOnlyWhenAMediaFileOrACompressedWaveCodecIsOpened)
{
    // Threadsafe death tests run each case in a newly started copy of the test binary, which is
    // what keeps earlier loads out of it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<std::uint8_t> adpcm, data;
    SplitWave(FixtureBytes("tone-adpcm.wav"), adpcm, data);
    // PCM refusal, an MPEG decode through libmpg123 and an empty path must all leave both libav
    // libraries unmapped; the child's exit code reports all checks at once.
    auto withoutMedia = [] {
        std::unique_ptr<PcmConverter> converter;
        const WAVEFORMATEX pcm = MakePcm16Format(2, 44100);
        const bool refused = PcmConverter::Open(reinterpret_cast<const std::uint8_t*>(&pcm), sizeof pcm, converter) ==
                             PcmConverter::kNoCodec;
        const auto mp3 = Mp3Record();
        const bool mpeg = PcmConverter::Open(mp3.data(), mp3.size(), converter) == PcmConverter::kOpened;
        const bool noPath = !MediaAudioReader::Open("");
        std::exit(refused && mpeg && noPath && !Mapped("libavcodec") && !Mapped("libavformat") ? 0 : 1);
    };
    EXPECT_EXIT(withoutMedia(), ::testing::ExitedWithCode(0), "");
    // Opening a media file must map libavcodec.
    auto reader = [] {
        auto opened = MediaAudioReader::Open(Fixture("tone-adpcm.wav"));
        std::exit(opened && opened->LengthFrames() >= 8000 && Mapped("libavcodec") ? 0 : 1);
    };
    EXPECT_EXIT(reader(), ::testing::ExitedWithCode(0), "");
    // A compressed WAVE codec that is not MPEG, here IMA ADPCM, must map libavcodec and decode a
    // block.
    auto codec = [&] {
        std::unique_ptr<PcmConverter> converter;
        const bool opened = PcmConverter::Open(adpcm.data(), adpcm.size(), converter) == PcmConverter::kOpened;
        std::int16_t room[100];
        const bool decodes = opened && converter->Convert(data.data(), 1024, room, sizeof room) == sizeof room;
        std::exit(decodes && Mapped("libavcodec") ? 0 : 1);
    };
    EXPECT_EXIT(codec(), ::testing::ExitedWithCode(0), "");
}

TEST(LibavLoading, WithoutTheLibrariesMediaFailsAsAnUndecodableFileDoes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<std::uint8_t> adpcm, data;
    SplitWave(FixtureBytes("tone-adpcm.wav"), adpcm, data);
    auto missing = [&] {
        // Every later libav load fails, so ADPCM becomes kNoCodec and both files are refused while
        // MPEG still opens.
        FailLibavLoadForTesting();
        std::unique_ptr<PcmConverter> converter;
        const bool noCodec = PcmConverter::Open(adpcm.data(), adpcm.size(), converter) == PcmConverter::kNoCodec;
        const bool noReader = !MediaAudioReader::Open(Fixture("tone-adpcm.wav")) && !MediaAudioReader::Open(Fixture("tone.mp3"));
        const auto mp3 = Mp3Record();
        const bool mpeg = PcmConverter::Open(mp3.data(), mp3.size(), converter) == PcmConverter::kOpened;
        std::exit(noCodec && noReader && mpeg && !Mapped("libavcodec") ? 0 : 1);
    };
    // Told once, on the first use.
    EXPECT_EXIT(missing(), ::testing::ExitedWithCode(0),
                "^Movies and compressed sounds are unavailable: libqls-absent.so.0: cannot open [^M]*$");
}

TEST(LibavLoading, AMissingLibraryOrFunctionIsNamed)
{
    LibavApi api;
    std::string failure;
    // The libavformat file name with its major version; the list is tried in order and a failure
    // names the library that did not load.
    const char* const format = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
    const char* noLibrary[] = {format, "libqls-no-such-library.so.1"};
    EXPECT_FALSE(LoadLibavFrom(noLibrary, api, &failure));
    EXPECT_NE(failure.find("libqls-no-such-library.so.1"), std::string::npos) << failure;
    // libswscale's functions are not behind libavformat.
    const char* withoutScaler[] = {format};
    // Loading libavformat alone leaves a libswscale function unresolved, and the failure names
    // that function.
    EXPECT_FALSE(LoadLibavFrom(withoutScaler, api, &failure));
    EXPECT_EQ(failure, "no function sws_getContext");
}

}  // namespace
