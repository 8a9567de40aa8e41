#include "ui/print/PreviewOutput.h"

#include "core/UserError.h"
#include "ui/print/QPainterCanvas.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <optional>

namespace talvane {

void PreviewOutput::show(const QString &jobTitle, const Drawing &draw)
{
    QPainterCanvas::checkReportFontInstalled();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobTitle);
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintPreviewDialog preview(&printer, m_parent);
    preview.setWindowTitle(jobTitle.isEmpty() ? QStringLiteral("Aperçu avant impression") : jobTitle);
    // The whole screen for the pages, window manager or not.
    if (const QScreen *screen = m_parent ? m_parent->screen() : QGuiApplication::primaryScreen())
        preview.setGeometry(screen->availableGeometry());
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    std::optional<QString> failure;
    bool cancelled = false;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *device) {
        device->setPageOrientation(QPageLayout::Portrait);
        // The preview records its pages as pictures; the same printer then goes to the printer or the
        // file the user chose from it, through a print engine.
        const QPaintEngine *engine = device->paintEngine();
        const PageDestination destination = engine && engine->type() == QPaintEngine::Picture
                                                ? PageDestination::Preview
                                                : PageDestination::Device;
        try {
            QPainterCanvas canvas(*device);
            try {
                draw(canvas, destination);
                canvas.finish();
            } catch (...) {
                canvas.abort();
                throw;
            }
        } catch (const PrintCancelled &) {
            cancelled = true;
        } catch (const UserError &error) {
            failure = error.message();
        } catch (const std::exception &error) {
            failure = QString::fromLocal8Bit(error.what());
        }
        // Pages that could not be drawn, or whose drawing the user stopped, are not offered: the preview
        // closes (and a failure is told).
        if (failure || cancelled)
            QMetaObject::invokeMethod(&preview, &QDialog::reject, Qt::QueuedConnection);
    });
    preview.exec();
    if (failure)
        throw UserError(*failure);
}

} // namespace talvane
