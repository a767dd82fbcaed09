#pragma once
// Test seam: makes Blur fail to obtain its work row (it then returns 3 and leaves
// the pixels as they were).
void SetBlurWorkRowFailsForTest(bool fails);
