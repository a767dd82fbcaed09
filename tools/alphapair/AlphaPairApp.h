#pragma once
// AlphaPair's one job: convert each picture pair named on the command line (host paths relative
// to the working folder; either picture of a pair names it), or the one chosen in the picker
// when there is no argument, and show the summary.
#include <string>
#include <vector>

struct CAlphaPairCounts {
    int converted = 0;
    int failed = 0;
    int left = 0;  // pictures not converted because Ctrl-C or SIGTERM stopped the job
};

// The job over the arguments (none: the picker). A start without arguments takes the
// program's single-instance lock first; when another picker-mode copy holds it, nothing is
// done. A cancelled picker shows nothing; a picker with no display to show on says why and
// the status is 1. counts receives the tallies when given.
// Ctrl-C or SIGTERM stops the job before the next picture. Returns the exit status: 0 when
// nothing failed and nothing stopped it, else 1.
int RunAlphaPair(const std::vector<std::string>& arguments, CAlphaPairCounts* counts = nullptr);

// The summary text of the end of a job; a job stopped before its last picture says so in a
// second line, with the number of pictures left.
std::string MakeSummaryText(const CAlphaPairCounts& counts);
