#pragma once

#include "core/UserError.h"
#include "support/RecordingCanvas.h"
#include "ui/print/ReportOutput.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace talvane {

// A report output for tests: each report is drawn once for each destination it is told (a printer or
// a file unless told otherwise; a print from the preview is {Preview, Device}), each time on a fresh
// recording canvas (A4, 100 units a centimetre); the last one is kept for the test to read. It can be
// told to fail the next report as a printer would.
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
        for (const PageDestination destination : m_destinations) {
            m_canvas = std::make_unique<RecordingCanvas>();
            if (whileDrawing)
                m_canvas->atFirstText([this, destination] { whileDrawing(destination); });
            draw(*m_canvas, destination);
        }
    }

    // Called at the first text of each drawing, with where its pages go.
    std::function<void(PageDestination)> whileDrawing;

    void setDestinations(QList<PageDestination> destinations) { m_destinations = std::move(destinations); }
    void failNext(const QString &message) { m_failNext = message; }
    int reports() const { return m_reports; }
    const QString &title() const { return m_title; }
    // The canvas of the last drawing; null before the first report.
    const RecordingCanvas *canvas() const { return m_canvas.get(); }

private:
    int m_reports = 0;
    QString m_title;
    QList<PageDestination> m_destinations{PageDestination::Device};
    std::unique_ptr<RecordingCanvas> m_canvas;
    std::optional<QString> m_failNext;
};

} // namespace talvane
