#pragma once

#include <QString>
#include <functional>

namespace talvane {

class PrintCanvas;

// Where a report goes: the print preview, from which the user prints on any printer or saves a PDF file;
// in tests, a recording canvas.
class ReportOutput
{
public:
    using Drawing = std::function<void(PrintCanvas &)>;
    virtual ~ReportOutput() = default;

    // Draws the report's pages (as often as the output needs them) and returns when the user is done.
    // A preview or a print dialog cancelled is not a failure. Throws UserError when the pages could not
    // be drawn or printed; whatever was started is abandoned then.
    virtual void show(const QString &jobTitle, const Drawing &draw) = 0;
};

} // namespace talvane
