#pragma once
// Kind 7 (".qct"): numbers drawn as rows of animation cells, one per character, in the formats
// of the file ("$NMF" number formats, "#NMD" cell layout, "#NMM" sign cells, "#NMX" rules that
// switch format by value); fixed counters of "#NMC", numbered counters made at the script's
// first use, and one-shot number and mark displays that go when their animations end. Each
// counter with a format holds one handle group of the cell control.
#include <vector>

#include "layers/contents/CounterRecords.h"
#include "layers/contents/QCellContent.h"

class QCounterContent : public QCellContent {
public:
    int Load(const std::string& fileName) override;
    void Step() override;

    void ShowFixedCounter(int counter) override;
    void HideFixedCounter(int counter) override;
    void SetFixedCounterValue(int counter, QFixed value) override;
    void SetFixedCounterValueInt(int counter, int value) override;
    void SetCounterFormat(int counter, int format) override;
    void ShowCounter(int counter) override;
    void HideCounter(int counter) override;
    void SetCounterValue(int counter, QFixed value) override;
    void SetCounterValueInt(int counter, int value) override;
    // Moves the counter's cells with it; a counter without a format ignores the call.
    void SetCounterPosition(int counter, int x, int y) override;
    void AddNumberDisplay(int format, int x, int y, QFixed value) override;
    void AddNumberDisplayInt(int format, int x, int y, int value) override;
    void AddMarkDisplay(int animation, int x, int y) override;
    void ClearDisplays() override;

    const std::vector<QCounterFormat>& GetFormats() const { return m_Formats; }
    const std::vector<QCounterRecord>& GetFixedCounters() const { return m_FixedCounters; }
    const std::vector<QCounterRecord>& GetDisplays() const { return m_Displays; }

private:
    void ReadFormats();
    void ReadFixedCounters();
    // The numbered counter, made when missing; null (reported) for a negative number.
    QCounterRecord* FindOrAddCounter(int number);
    QCounterRecord* FixedCounter(int index);
    // op on the counter, or on every one for a negative number.
    void OnFixedCounters(int counter, void (QCounterContent::*op)(QCounterRecord&));
    void OnCounters(int counter, void (QCounterContent::*op)(QCounterRecord&));
    const QCounterFormat* Format(int format) const;
    // The handles the record's own format reserves (0 without a format).
    int ReservedOf(const QCounterRecord& record) const;
    // False (reported) for a format outside the list.
    bool ApplyFormat(QCounterRecord& record, int format);
    void SetRecordValue(QCounterRecord& record, QFixed value);
    void ShowRecord(QCounterRecord& record);
    void HideRecord(QCounterRecord& record);
    void Render(QCounterRecord& record);
    // The record's first cell handle, -1 when it has none.
    int FirstHandle(const QCounterRecord& record) const;

    std::vector<QCounterFormat> m_Formats;
    std::vector<QCounterRecord> m_Counters;
    std::vector<QCounterRecord> m_FixedCounters;
    std::vector<QCounterRecord> m_Displays;
};
