#pragma once

#include "core/UserError.h"
#include "support/RecordingCanvas.h"
#include "ui/print/ReportOutput.h"

#include <QString>
#include <memory>
#include <optional>

namespace talvane {

// A report output for tests: each report is drawn once on a fresh recording canvas (A4, 100 units a
// centimetre), kept for the test to read. It can be told to fail the next report as a printer would.
class RecordingOutput final : public ReportOutput
{
public:
    void show(const QString &jobTitle, const Drawing &draw) override
    {
        ++m_reports;
        m_title = jobTitle;
        m_canvas = std::make_unique<RecordingCanvas>();
        if (m_failNext) {
            const QString failure = *m_failNext;
            m_failNext.reset();
            throw UserError(failure);
        }
        draw(*m_canvas);
    }

    void failNext(const QString &message) { m_failNext = message; }
    int reports() const { return m_reports; }
    const QString &title() const { return m_title; }
    // The canvas of the last report; null before the first.
    const RecordingCanvas *canvas() const { return m_canvas.get(); }

private:
    int m_reports = 0;
    QString m_title;
    std::unique_ptr<RecordingCanvas> m_canvas;
    std::optional<QString> m_failNext;
};

} // namespace talvane
