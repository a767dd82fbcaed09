#pragma once
// The text-speed dialog's model: a trackbar 0 ("Max", the fastest) to 14 started at
// TextSpeed; only OK stores it.
#include "foundation/services/UserSettings.h"
#include "platform/dialog/OptionDialogViews.h"

class QTextSpeedDialog : public ITextSpeedView {
public:
    static constexpr int kMaxPosition = 14;

    explicit QTextSpeedDialog(QUserSettings& settings);

    int GetPosition() const override { return m_Position; }
    void MoveTrackbar(int position) override;
    // TextSpeed = the trackbar's position.
    void Ok();

private:
    QUserSettings& m_Settings;
    int m_Position = 0;
};
