#include "sound/device/Sound.h"

#include <algorithm>
#include <set>
#include <vector>

#include "foundation/log/ErrorLog.h"
#include "platform/runtime/ThreadEndCheck.h"
#include "sound/device/DirectSound.h"

namespace {

// Bytes of PCM decoded between two looks at the thread's end.
constexpr std::uint32_t kDecodeBlock = 1u << 20;

// Every living sound, in address order. Never destroyed, so a device released at exit
// can still walk it.
std::set<CSound*>& Registry()
{
    static auto* sounds = new std::set<CSound*>;
    return *sounds;
}

}  // namespace

CSound::CSound() : m_Factory(new CPCMReaderFactory)
{
    Registry().insert(this);
    AcquireDirectSound();
}

CSound::~CSound()
{
    Release();
    Registry().erase(this);
    ReleaseDirectSound();
}

int CSound::Open(const char* name)
{
    return Load(name ? name : "");
}

int CSound::Close()
{
    Release();
    return 0;
}

int CSound::Load(const std::string& name)
{
    CDirectSound* device = GetDirectSound();
    SoundMixer* mixer = device ? device->GetMixer() : nullptr;
    if (!mixer)
        return 1;
    Release();
    if (name.empty())
        return 0;

    // Another sound of the same name lends its data.
    for (CSound* other : Registry()) {
        if (other == this || other->m_Name != name)
            continue;
        other->Restore();
        if (!other->m_Buffer)
            return 1;
        m_Buffer = other->m_Buffer->Duplicate();
        m_Name = name;
        m_BytesPerSec = other->m_BytesPerSec;
        m_Length = other->m_Length;
        return 0;
    }

    if (!m_Factory)
        m_Factory = CRingPtr<CPCMReaderFactory>(new CPCMReaderFactory);
    CPCMReader* reader = m_Factory->CreateReader(name);
    if (!reader) {
        g_ErrorLog.Write("CSound::Load " + name + "のファイル読み込み時のエラー");
        return 1;
    }
    const std::uint32_t bytes = reader->GetPCMLength();
    const WAVEFORMATEX* format = reader->GetFormat();
    m_Buffer = format ? mixer->CreateBuffer(*format, bytes) : nullptr;
    if (!m_Buffer) {
        g_ErrorLog.Write("CSound::LoadのCreateSoundBuffer()で失敗！");
        reader->Release();
        return 7;
    }
    // Decoded in blocks into our own memory and copied into the buffer, with a look at the
    // thread's end between them: an hour of sound never outlasts a quit.
    reader->SetLoop(false);
    std::uint32_t block = AlignToFrames(kDecodeBlock, format);
    if (block == 0)
        block = bytes;  // no frame size to cut at: one piece
    std::vector<std::uint8_t> piece(std::min(bytes, block));
    for (std::uint32_t done = 0; done < bytes;) {
        const std::uint32_t ask = std::min(block, bytes - done);
        const std::uint32_t got = reader->Read(piece.data(), ask);
        m_Buffer->Write(done, piece.data(), got);
        done += got;
        // Also after a block that came short: the end may have cut it.
        if (IsThreadEndAsked()) {
            reader->Release();
            m_Buffer.reset();
            g_ErrorLog.Write("CSound::Load " + name + "のファイル読み込み時のエラー");
            return 1;
        }
        if (got < ask)
            break;
    }
    reader->Release();

    m_BytesPerSec = m_Buffer->Format().nAvgBytesPerSec;
    m_Name = name;
    m_Length = m_BytesPerSec ? static_cast<int>(static_cast<std::uint64_t>(bytes) * 1000 / m_BytesPerSec) : 0;
    return 0;
}

int CSound::Release()
{
    if (!m_Buffer)
        return 0;
    Stop();
    m_Buffer.reset();
    m_Name.clear();
    return 0;
}

int CSound::Restore()
{
    return m_Buffer ? 0 : 1;
}

int CSound::Play()
{
    m_PauseCount = 0;
    if (!m_Buffer)
        return 1;
    m_Buffer->Stop();
    m_Buffer->SetPlayCursor(0);
    m_Buffer->Play(m_Loop);
    return 0;
}

int CSound::Replay()
{
    if (m_PauseCount == 0)
        return 0;
    if (--m_PauseCount == 0 && m_Buffer)
        m_Buffer->Play(m_Loop);
    return 0;
}

int CSound::Pause()
{
    if (m_PauseCount > 0)
        ++m_PauseCount;
    if (m_Buffer && m_Buffer->IsPlaying()) {
        m_PauseCount = 1;
        m_Buffer->Stop();
    }
    return 0;
}

int CSound::Stop()
{
    // Returns at once: the mixer plays the stopped sound's next 25 ms on a falling volume.
    if (m_Buffer && m_Buffer->IsPlaying()) {
        m_Buffer->StopWithFade();
        m_Buffer->SetPlayCursor(0);
    }
    return 0;
}

bool CSound::IsPlay()
{
    return m_Buffer && m_Buffer->IsPlaying();
}

int CSound::SetLoopPlay(bool loop)
{
    m_Loop = loop;
    return 0;
}

int CSound::GetCurrentPos()
{
    if (!m_Buffer || m_BytesPerSec == 0)
        return -1;
    std::uint32_t play = 0, write = 0;
    m_Buffer->GetCursors(play, write);
    return static_cast<int>(static_cast<std::uint64_t>(play) * 1000 / m_BytesPerSec);
}

int CSound::SetCurrentPos(int ms)
{
    if (!m_Buffer || m_BytesPerSec == 0 || ms < 0)
        return -1;
    const std::uint64_t bytes = static_cast<std::uint64_t>(ms) * m_BytesPerSec / 1000;
    return bytes <= 0xFFFFFFFFu && m_Buffer->SetPlayCursor(static_cast<std::uint32_t>(bytes)) ? 0 : 1;
}

int CSound::SetVolume(int volume)
{
    if (!m_Buffer)
        return 1;
    return m_Buffer->SetVolume(volume) ? 0 : 2;
}

int CSound::GetVolume()
{
    return m_Buffer ? m_Buffer->GetVolume() : 1;
}

int CSound::GetFrequency()
{
    return m_Buffer ? static_cast<int>(m_Buffer->GetFrequency()) : -1;
}

int CSound::SetFrequency(int hz)
{
    if (!m_Buffer)
        return 1;
    if (hz < 0)
        return 2;
    return m_Buffer->SetFrequency(static_cast<std::uint32_t>(hz)) ? 0 : 2;
}

void CSound::SetReaderFactory(const CRingPtr<CPCMReaderFactory>& factory)
{
    m_Factory = factory;
}

CRingPtr<CPCMReaderFactory> CSound::GetReaderFactory()
{
    return m_Factory;
}

void CSound::ReleaseAll()
{
    // Copied: releasing may not change the registry, but the walk must not depend on it.
    const std::vector<CSound*> sounds(Registry().begin(), Registry().end());
    for (CSound* sound : sounds)
        sound->Release();
}

void CSound::RestoreAll()
{
    for (CSound* sound : Registry())
        sound->Restore();
}

void CSound::SetVolumeAll(int volume)
{
    for (CSound* sound : Registry())
        sound->SetVolume(volume);
}
