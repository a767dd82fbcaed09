// Draw handles inserted into a cell control as the text contents insert their letters: each
// string's letter before the string's own handle (a ".qst" of one-letter strings: half the cells
// are the strings' handles, half their letters), and a message's letters one after another
// before the text cell's handle, with the frame's last cells after it (a dialog's choices). A
// cell control holds at most 65,536 handles, so the largest count it takes stands for 100,000;
// the handle list alone takes 100,000 in the message's pattern. Each run makes the control
// anew, inserts, and lets it go. The anchor is as many push_backs of a handle-sized record into
// a plain vector.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "layers/cells/GapVector.h"
#include "layers/cells/QCellControl.h"

namespace {

// A record of a draw handle's size and make: a picture, a draw state, two owned parts.
struct HandleRecord {
    QCell* picture = nullptr;
    QDrawState state;
    std::unique_ptr<QAnimeHandle> anime;
    std::unique_ptr<QButtonDef> button;
};
struct HandleRecordId {
    int operator()(const HandleRecord& record) const { return record.state.m_HandleId; }
};

void BM_Anchor_VectorPushBack(benchmark::State& state)
{
    const int cells = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<HandleRecord> records;
        for (int i = 0; i < cells; ++i) {
            records.push_back(HandleRecord{});
            records.back().state.m_HandleId = i + 1;
        }
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_Anchor_VectorPushBack)->Arg(1000)->Arg(10000)->Arg(65536)->Arg(100000)->Unit(benchmark::kMicrosecond);

// cells / 2 strings, then a letter before each string's own handle.
void BM_StringLetters(benchmark::State& state)
{
    const int strings = static_cast<int>(state.range(0)) / 2;
    for (auto _ : state) {
        QCellControl cells;
        std::vector<int> own(static_cast<size_t>(strings));
        for (int n = 0; n < strings; ++n)
            own[static_cast<size_t>(n)] = cells.GetHandleId(cells.AddHandles(1, 0));
        for (int n = 0; n < strings; ++n) {
            const int key = cells.FreeHandleGroupKey();
            cells.DrawInsert(cells.FindHandleById(own[static_cast<size_t>(n)]), 1, key);
        }
        benchmark::DoNotOptimize(cells.GetHandleCount());
    }
    state.SetItemsProcessed(state.iterations() * strings * 2);
}
BENCHMARK(BM_StringLetters)->Arg(1000)->Arg(10000)->Arg(65536)->Unit(benchmark::kMicrosecond);

// Five frame cells, the text cell second; every letter before the text cell.
void BM_MessageLetters(benchmark::State& state)
{
    const int letters = static_cast<int>(state.range(0)) - 5;
    for (auto _ : state) {
        QCellControl cells;
        const int text = cells.GetHandleId(cells.AddHandles(5, 0) + 1);
        for (int i = 0; i < letters; ++i)
            cells.DrawInsert(cells.FindHandleById(text), 1, 1);
        benchmark::DoNotOptimize(cells.GetHandleCount());
    }
    state.SetItemsProcessed(state.iterations() * (letters + 5));
}
BENCHMARK(BM_MessageLetters)->Arg(1000)->Arg(10000)->Arg(65536)->Unit(benchmark::kMicrosecond);

// The handle list alone in the message's pattern, past the control's limit.
void BM_HandleListMessageLetters(benchmark::State& state)
{
    const int letters = static_cast<int>(state.range(0)) - 5;
    for (auto _ : state) {
        CGapVector<HandleRecord, HandleRecordId> list;
        for (int id = 1; id <= 5; ++id) {
            HandleRecord record;
            record.state.m_HandleId = id;
            list.PushBack(std::move(record));
        }
        for (int i = 0; i < letters; ++i) {
            HandleRecord record;
            record.state.m_HandleId = 6 + i;
            const auto at = static_cast<std::size_t>(list.IndexOf(2));
            list.Insert(at, std::make_move_iterator(&record), std::make_move_iterator(&record + 1));
        }
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * (letters + 5));
}
BENCHMARK(BM_HandleListMessageLetters)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
