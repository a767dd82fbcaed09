#pragma once
// A packer reporter for tests: records messages, statuses and positions, answers the overwrite
// question and presses Cancel when told.
#include <functional>
#include <string>
#include <vector>

#include "tools/archivist/packer/PackReporter.h"

struct ReportedMessage {
    std::string text, caption;
    PackMessageKind kind;
};

class FakeReporter : public IPackReporter {
public:
    bool ShowMessage(const std::string& text, const std::string& caption, PackMessageKind kind) override
    {
        messages.push_back({text, caption, kind});
        return kind == PackMessageKind::kQuestion ? answerOk : true;
    }
    void OpenProgress() override { ++opened; }
    void SetRange(int, int high) override { rangeHigh = high; }
    void SetStatus(const std::string& text) override
    {
        statuses.push_back(text);
        if (onStatus)
            onStatus(text);
    }
    void SetPos(int pos) override { positions.push_back(pos); }
    bool CheckCancelButton() override { return cancelAfter >= 0 && checks++ >= cancelAfter; }
    void CloseProgress() override { ++closed; }

    bool answerOk = true;
    int cancelAfter = -1;  // CheckCancelButton calls answered "not pressed" before it is
    int checks = 0;
    int opened = 0, closed = 0, rangeHigh = 0;
    std::vector<ReportedMessage> messages;
    std::vector<std::string> statuses;
    std::vector<int> positions;
    std::function<void(const std::string&)> onStatus;  // runs at each status text
};
