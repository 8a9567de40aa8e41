#pragma once

#include "ui/print/ReportOutput.h"

class QWidget;

namespace talvane {

// Qt's print preview, in French: the pages are drawn at each refresh of the preview, and again on the
// printer or the PDF file the user chooses from it.
class PreviewOutput final : public ReportOutput
{
public:
    explicit PreviewOutput(QWidget *parent = nullptr) : m_parent(parent) {}
    void show(const QString &jobTitle, const Drawing &draw) override;

private:
    QWidget *m_parent;
};

} // namespace talvane
