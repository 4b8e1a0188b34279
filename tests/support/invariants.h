// What must hold of the main window (and the sample window, where there is one) after any
// user action whatever: the soak test and the field fuzzer check exactly this.
#pragma once

#include <QString>

class MainWindow;
class SampleWindow;

namespace testing_support {

// The first broken rule, described, or an empty text when all hold. With grab, the preview
// is also painted for real and its pixels read.
QString BrokenInvariant(const MainWindow &window, const SampleWindow *sample, bool grab);

} // namespace testing_support
