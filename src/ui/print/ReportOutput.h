#pragma once

#include <QString>
#include <functional>

namespace talvane {

class PrintCanvas;

// Where a drawing of the pages goes: the preview's pictures on the screen, or a printer or a file.
enum class PageDestination { Preview, Device };

// Thrown by a drawing that the user stopped (the cancel of its progress): the output abandons the pages
// drawn so far, and it is not a failure.
struct PrintCancelled
{
};

// Where a report goes: the print preview, from which the user prints on any printer or saves a PDF file;
// in tests, a recording canvas.
class ReportOutput
{
public:
    using Drawing = std::function<void(PrintCanvas &, PageDestination)>;
    virtual ~ReportOutput() = default;

    // Draws the report's pages (as often as the output needs them, each time saying where they go) and
    // returns when the user is done. A preview or a print dialog cancelled is not a failure, nor is a
    // drawing that throws PrintCancelled. Throws UserError when the pages could not be drawn or printed;
    // whatever was started is abandoned then.
    virtual void show(const QString &jobTitle, const Drawing &draw) = 0;
};

} // namespace talvane
