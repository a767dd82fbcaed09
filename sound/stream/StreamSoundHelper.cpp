/*
 * Fills a ring buffer from a borrowed PCM reader. UpdateDirectSound and WriteSilence both take
 * their region from TakeRegion, which adds the carry and cuts at the buffer's end, and both move
 * the write position on modulo the size. Bytes the reader did not give stay carried for the next
 * call.
 */
#include "sound/stream/StreamSoundHelper.h"

#include <algorithm>

#include "foundation/log/ErrorLog.h"
#include "sound/device/DirectSound.h"

rvStreamSoundHelper::~rvStreamSoundHelper()
{
    if (m_Buffer)
        m_Buffer->Stop();
}

int rvStreamSoundHelper::Init()
{
    m_Carry = m_Size = 0;
    m_WritePos = 0;
    return 1;
}

std::shared_ptr<SoundBuffer> rvStreamSoundHelper::CreateDirectSoundBuffer(std::uint32_t seconds)
{
    m_Seconds = seconds;
    m_Size = m_Reader->SecondsToBytes(seconds);
    SoundMixer* mixer = m_Device ? m_Device->GetMixer() : nullptr;
    const WAVEFORMATEX* format = m_Reader->GetFormat();
    if (!mixer || !format)
        return nullptr;
    int result = 0;
    m_Buffer = mixer->CreateBuffer(*format, m_Size, &result);
    if (!m_Buffer) {
        g_ErrorLog.Printf("rvStreamSoundHelper::CreateDirectSoundBufferのCreateSoundBuffer()で失敗！:%x", result);
        return nullptr;
    }
    ClearBuffer();
    return m_Buffer;
}

int rvStreamSoundHelper::ClearBuffer()
{
    if (!m_Buffer)
        return 1;
    m_Buffer->WriteSilence(0, m_Buffer->Size());
    return 0;
}

std::uint32_t rvStreamSoundHelper::TakeRegion(std::uint32_t n)
{
    std::uint32_t b = n + m_Carry;
    m_Carry = 0;
    // The sum is taken in 64 bits so it cannot wrap; size 1000, write position 900 and n 150 give
    // b 100 and a carry of 50, written from 0 next call.
    if (static_cast<std::uint64_t>(m_WritePos) + b > m_Size) {
        m_Carry = m_WritePos + b - m_Size;
        b = m_Size - m_WritePos;
    }
    return b;
}

std::uint32_t rvStreamSoundHelper::UpdateDirectSound(std::uint32_t n)
{
    if (!m_Buffer || m_Size == 0)
        return 0;
    const std::uint32_t b = TakeRegion(n);
    m_Scratch.resize(b);
    const std::uint32_t got = std::min(m_Reader->Read(m_Scratch.data(), b), b);
    m_Buffer->Write(m_WritePos, m_Scratch.data(), got);
    m_WritePos = (m_WritePos + got) % m_Size;
    m_Carry += b - got;  // the part not refilled is still owed
    return got;
}

std::uint32_t rvStreamSoundHelper::WriteSilence(std::uint32_t n)
{
    if (!m_Buffer || m_Size == 0)
        return 0;
    const std::uint32_t b = TakeRegion(n);
    m_Buffer->WriteSilence(m_WritePos, b);
    m_WritePos = (m_WritePos + b) % m_Size;
    return b;
}

bool rvStreamSoundHelper::Reset(std::uint32_t bytePosition)
{
    m_Carry = 0;
    m_WritePos = 0;
    return m_Reader->SetCurrentPos(bytePosition);
}
