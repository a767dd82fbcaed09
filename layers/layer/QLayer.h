#pragma once
// One plane of the scene: the shown content, drawn and stepped every frame, and the prepared
// one, which a script loads while the old picture stays on screen and which the next layer
// update swaps into view. Each slot has its own cell control; the swap exchanges contents and
// cell controls together. The forwarders reach the active content: the prepared one right after
// a load, the shown one otherwise.
#include <memory>
#include <string>

#include "layers/cells/QCellControl.h"
#include "layers/contents/ContentKinds.h"
#include "layers/contents/QLayerContent.h"
#include "script/links/LayerLink.h"

class QLayer : public ILayerLink {
public:
    // The manager that holds the layer hands itself to each content made here (null: none).
    explicit QLayer(QLayerBase* manager = nullptr);
    ~QLayer() override;
    QLayer(const QLayer&) = delete;
    QLayer& operator=(const QLayer&) = delete;

    // Makes the prepared content for a file, by its kind; it becomes the active content.
    void LoadFile(const std::string& fileName) override;
    // Makes the shown content directly (dialog layers, the system layer); the content's result.
    int LoadDialogFile(const std::string& fileName);
    // The prepared slot empties; the next swap clears the layer.
    void DiscardPrepared() override;
    void DiscardShown();
    // The prepared content comes into view (unless nothing is prepared).
    void SwapContents();
    bool IsEmpty();
    bool IsBusy();
    // The shown content's step, then its cell control's animations and fades (the buttons
    // decide there), then the content takes the decision.
    void StepFront();
    // The shown cell control's visible cells, inside the dirty runs.
    void Draw();
    void EnableInput() override;
    void DisableInput();
    void OpenPage(int mode);
    void ShowCells();
    void HideCells();
    bool AreCellsShown() const;

    int GetShownKind() const { return m_ShownKind; }
    int GetPreparedKind() const { return m_PreparedKind; }
    const std::string& GetShownName() const { return m_ShownName; }
    const std::string& GetPreparedName() const { return m_PreparedName; }
    QLayerContent& GetShownContent() const { return *m_Shown; }
    QLayerContent& GetActiveContent() const { return *m_Active; }
    QCellControl& GetShownCellControl() const { return *m_ShownCells; }
    QCellControl& GetPreparedCellControl() const { return *m_PreparedCells; }

    // Forwarders to the active content.
    void SetPosition(int x, int y) override { m_Active->SetPosition(x, y); }
    void GetPictureSize(int* width, int* height) { m_Active->GetPictureSize(width, height); }
    int AddDrawHandles(int count) override { return m_Active->AddDrawHandles(count); }
    void SetAnime(int handle, int number) override { m_Active->SetAnime(handle, number); }
    void QueueAnime(int handle, int number) override { m_Active->QueueAnime(handle, number); }
    void StartAnime(int handle, int number) { m_Active->StartAnime(handle, number); }
    void SetCellPosition(int handle, int x, int y) override { m_Active->SetCellPosition(handle, x, y); }
    void PlayAnime(int handle) override { m_Active->PlayAnime(handle); }
    void StopAnime(int handle) override { m_Active->StopAnime(handle); }
    void SetCellClip(int handle, const RECT* clip) { m_Active->SetCellClip(handle, clip); }
    void SetCellAlpha(int handle, int opacity) { m_Active->SetCellAlpha(handle, opacity); }
    QFixed GetAnimeValue(int handle) override { return m_Active->GetAnimeValue(handle); }
    void SetPixel(int picture, int x, int y, std::uint32_t color) { m_Active->SetPixel(picture, x, y, color); }
    std::uint32_t GetPixel(int picture, int x, int y) { return m_Active->GetPixel(picture, x, y); }
    void FillPictureRect(int picture, int left, int top, int right, int bottom, std::uint32_t color)
    {
        m_Active->FillPictureRect(picture, left, top, right, bottom, color);
    }
    void CopyPictureRect(int source, const RECT* sourceRect, int target, int x, int y)
    {
        m_Active->CopyPictureRect(source, sourceRect, target, x, y);
    }
    void GetCgSize(int picture, int* width, int* height) { m_Active->GetCgSize(picture, width, height); }
    void SetCellTrail(int handle, int length, int fading, int delay, bool order) override
    {
        m_Active->SetCellTrail(handle, length, fading, delay, order);
    }
    void SetButtonEnabled(int button, bool on) override { m_Active->SetButtonEnabled(button, on); }
    void SetButtonVisible(int button, bool on) override { m_Active->SetButtonVisible(button, on); }
    void SetButtonDecides(int button, bool on) override { m_Active->SetButtonDecides(button, on); }
    void SetButtonChecked(int button, bool on) override { m_Active->SetButtonChecked(button, on); }
    void SetDrawAnime(int drawNumber, int animation) override { m_Active->SetDrawAnime(drawNumber, animation); }
    void ShowText(const std::string& text, bool passed) override { m_Active->ShowText(text, passed); }
    void SetBarPosition(int bar, int x, int y) override { m_Active->SetBarPosition(bar, x, y); }
    void HideBar(int bar) override { m_Active->HideBar(bar); }
    void SetBarValue(int bar, QFixed value) override { m_Active->SetBarValue(bar, value); }
    void RefreshStrings() override { m_Active->RefreshStrings(); }
    void SetStringText(int index, const std::string& text) override { m_Active->SetStringText(index, text); }
    void SetStringPosition(int index, int x, int y) override { m_Active->SetStringPosition(index, x, y); }
    void SetStringVisible(int index, bool on) override { m_Active->SetStringVisible(index, on); }
    void GetStringExtent(int index, int* width, int* height) { m_Active->GetStringExtent(index, width, height); }
    void ShowFixedCounter(int i) override { m_Active->ShowFixedCounter(i); }
    void HideFixedCounter(int i) override { m_Active->HideFixedCounter(i); }
    void SetFixedCounterValue(int i, QFixed value) override { m_Active->SetFixedCounterValue(i, value); }
    void SetCounterFormat(int i, int format) override { m_Active->SetCounterFormat(i, format); }
    void ShowCounter(int i) override { m_Active->ShowCounter(i); }
    void HideCounter(int i) override { m_Active->HideCounter(i); }
    void SetCounterValue(int i, QFixed value) override { m_Active->SetCounterValue(i, value); }
    void SetCounterPosition(int i, int x, int y) override { m_Active->SetCounterPosition(i, x, y); }
    void AddNumberDisplay(int format, int x, int y, QFixed value) override { m_Active->AddNumberDisplay(format, x, y, value); }
    void AddMarkDisplay(int animation, int x, int y) override { m_Active->AddMarkDisplay(animation, x, y); }
    void ClearDisplays() override { m_Active->ClearDisplays(); }

private:
    // Deletes the slot's content (the empty one excepted), clears the slot's cell control and
    // puts the empty content in the slot.
    void FreeBackContent();
    void FreeFrontContent();
    void FreeSlot(QLayerContent*& content, QCellControl& cells);

    QLayerBase* m_Manager;  // not owned
    QCellControl m_CellsA;
    QCellControl m_CellsB;
    QCellControl* m_ShownCells = &m_CellsA;
    QCellControl* m_PreparedCells = &m_CellsB;
    QEmptyContent m_Empty;
    // Each is &m_Empty or a content this layer owns; m_Active is one of the other two.
    QLayerContent* m_Shown = &m_Empty;
    QLayerContent* m_Prepared = &m_Empty;
    QLayerContent* m_Active = &m_Empty;
    int m_ShownKind = kContentNone;
    int m_PreparedKind = kContentNone;
    std::string m_ShownName;
    std::string m_PreparedName;
};
