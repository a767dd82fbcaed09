// The readers at the thread's end (a quit on the game thread, a stream's stop on its worker):
// the length scan of the codec reader stops between its pieces, and the factory tries no
// further kind once an open was cut, so no reader reads the file after the end.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "foundation/log/ErrorLog.h"
#include "platform/codec/MediaInput.h"
#include "sound/readers/ACMtoPCM.h"
#include "sound/readers/PCMReaderFactory.h"
#include "sound/sources/SoundFileSource.h"
#include "support/OggVorbisMaker.h"
#include "support/ScopedThreadEndCheck.h"
#include "support/ScratchFolderTest.h"
#include "support/SilentMp3.h"
#include "support/SoundFiles.h"

namespace {

// The compressed WAVE fixture with its data repeated: an IMA ADPCM file of about 160 KB.
std::string LongAdpcmWave()
{
    std::string path = QLS_CODEC_FIXTURES;
    path += "/tone-adpcm.wav";
    std::ifstream in(path, std::ios::binary);
    const std::string fixture {std::istreambuf_iterator<char>(in), {}};
    const std::size_t fmt = fixture.find("fmt ");
    const std::size_t data = fixture.find("data");
    if (fmt == std::string::npos || data == std::string::npos)
        return {};
    std::string body = fixture.substr(data + 8);
    std::string repeated;
    for (int i = 0; i < 40; ++i)
        repeated += body;
    return RiffWave(fixture.substr(fmt, data - fmt) + RiffChunk("data", repeated));
}

// Counts the reads of a file by the MP3 source and by the media reader, and notes how many
// MP3 reads came before the first media read (when it runs a given step).
class CReadCount {
public:
    explicit CReadCount(std::function<void()> atFirstMediaRead = {})
    {
        SetSoundFileReadHook([this] { ++m_Mp3Reads; });
        SetMediaReadHook([this, atFirstMediaRead](std::size_t) {
            if (m_MediaReads++ == 0) {
                m_Mp3ReadsBeforeMedia = m_Mp3Reads.load();
                if (atFirstMediaRead)
                    atFirstMediaRead();
            }
            return true;
        });
    }
    ~CReadCount()
    {
        SetSoundFileReadHook({});
        SetMediaReadHook({});
    }
    CReadCount(const CReadCount&) = delete;
    CReadCount& operator=(const CReadCount&) = delete;

    int Mp3Reads() const { return m_Mp3Reads.load(); }
    int MediaReads() const { return m_MediaReads.load(); }
    int Mp3ReadsBeforeMedia() const { return m_Mp3ReadsBeforeMedia.load(); }

private:
    std::atomic<int> m_Mp3Reads {0};
    std::atomic<int> m_MediaReads {0};
    std::atomic<int> m_Mp3ReadsBeforeMedia {-1};
};

class ReaderEndTest : public ScratchFolderTest {
protected:
    std::string Name(const std::string& file) { return m_EngineDir + file; }
};

TEST_F(ReaderEndTest, TheCodecReadersLengthScanStopsBetweenItsPieces)
{
    // An MP3 of 170 KB and an IMA ADPCM WAVE of 160 KB: three pieces of the scan each, and the
    // read that finds the end, with a look before each but the first.
    Put("long.mp3", SilentMp3(400));
    Put("long.wav", LongAdpcmWave());
    for (const char* file : {"long.mp3", "long.wav"}) {
        SCOPED_TRACE(file);
        {
            CScopedThreadEndCheck never(0);
            rvACMtoPCM reader;
            ASSERT_TRUE(reader.Open(Name(file).c_str()));
            EXPECT_EQ(never.Looks(), 3);
            EXPECT_GT(reader.GetPCMLength(), 0u);
        }
        for (int endFrom : {1, 2}) {
            CScopedThreadEndCheck check(endFrom);
            int mp3Reads = 0;
            SetSoundFileReadHook([&] { ++mp3Reads; });
            rvACMtoPCM reader;
            EXPECT_FALSE(reader.Open(Name(file).c_str()));
            SetSoundFileReadHook({});
            EXPECT_EQ(check.Looks(), endFrom);
            EXPECT_EQ(reader.GetFormat(), nullptr);
            EXPECT_EQ(reader.GetPCMLength(), 0u);
            std::uint8_t bytes[64];
            EXPECT_EQ(reader.Read(bytes, sizeof bytes), 0u);
            if (std::string(file) == "long.mp3") {
                EXPECT_EQ(mp3Reads, 2 + endFrom);  // the open's two, then the scan's pieces up to the end
            }
        }
    }
}

TEST_F(ReaderEndTest, OnceAnOpenIsCutByTheEndNoFurtherKindReadsTheFile)
{
    Put("links.ogg", ManyLinkOggChain(100));
    Put("long.mp3", SilentMp3(400));
    CPCMReaderFactory factory;
    {
        // The Ogg reader's count of the links is cut: no other kind looks at the file.
        CScopedThreadEndCheck check(1);
        CReadCount reads;
        EXPECT_EQ(factory.CreateReader(Name("links.ogg")), nullptr);
        EXPECT_EQ(reads.Mp3Reads(), 0);
        EXPECT_EQ(reads.MediaReads(), 0);
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CPCMReaderFactory::CreateReader Openできない-" + Name("links.ogg"));
    }
    {
        // The end comes while the media reader opens the MP3: the codec reader, which would
        // read and scan it whole, is not tried. The media reader's read runs on a thread of its
        // own and holds on until the caller's look has told it to stop, as a slow disk would.
        std::atomic<bool> ended {false};
        auto previous = SetThreadEndCheck([&] { return ended.load(); });
        CReadCount reads([&] {
            ended = true;
            for (int i = 0; i < 10000 && !IsThreadEndAsked(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        EXPECT_EQ(factory.CreateReader(Name("long.mp3")), nullptr);
        SetThreadEndCheck(std::move(previous));
        EXPECT_GT(reads.MediaReads(), 0);
        EXPECT_EQ(reads.Mp3Reads(), reads.Mp3ReadsBeforeMedia());
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CPCMReaderFactory::CreateReader Openできない-" + Name("long.mp3"));
    }
    // Without an end the same files open.
    for (const char* file : {"links.ogg", "long.mp3"}) {
        CPCMReader* reader = factory.CreateReader(Name(file));
        EXPECT_NE(reader, nullptr) << file;
        if (reader)
            reader->Release();
    }
}

}  // namespace
