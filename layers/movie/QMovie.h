#pragma once
// The layer manager's movie holder: it owns one player and forwards every operation to it.
// The player decodes with the platform's media libraries (QMovieDS).
#include <memory>

#include "layers/movie/IMoviePlayer.h"

class QMovie : public IMoviePlayer {
public:
    QMovie();
    ~QMovie() override;

    void MakePlayer();
    // Replaces (and deletes) the held player.
    void SetPlayer(std::unique_ptr<IMoviePlayer> player) { m_Player = std::move(player); }

    void SetOutput(CDirectDraw* screen, CMainObject* main) override { m_Player->SetOutput(screen, main); }
    bool Open(const std::string& file, int fitMode) override { return m_Player->Open(file, fitMode); }
    bool Close() override { return m_Player->Close(); }
    bool Play() override { return m_Player->Play(); }
    bool Stop() override { return m_Player->Stop(); }
    bool IsPlaying() override { return m_Player->IsPlaying(); }
    int GetPosition() override { return m_Player->GetPosition(); }
    bool Seek(int ms) override { return m_Player->Seek(ms); }
    int GetDuration() override { return m_Player->GetDuration(); }
    void GetRect(RECT& out) override { m_Player->GetRect(out); }
    bool SetVolume(int volume) override { return m_Player->SetVolume(volume); }
    int GetVolume() override { return m_Player->GetVolume(); }
    int Update() override { return m_Player->Update(); }
    void SetSkipTest(std::function<bool()> skipAsked) override { m_Player->SetSkipTest(std::move(skipAsked)); }

private:
    std::unique_ptr<IMoviePlayer> m_Player;
};
