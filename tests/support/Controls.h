#pragma once

#include <QObject>
#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace talvane {

// Thrown when a test asks for a control that its window does not have. GoogleTest reports the
// exception as the test's failure, so that a renamed or missing control stops the test with its name
// instead of a null pointer further down.
class MissingControl : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The one control of type T named `name` under parent (at any depth). A missing control, one of another
// type, or two controls with that name fail the test, naming the control and the window.
template <typename T> T *control(const QObject &parent, const QString &name)
{
    const QList<T *> found = parent.findChildren<T *>(name);
    if (found.size() == 1)
        return found.front();
    const std::string where = parent.objectName().isEmpty() ? std::string(parent.metaObject()->className())
                                                            : parent.objectName().toStdString();
    std::string problem;
    if (found.size() > 1) {
        problem =
            std::to_string(found.size()) + " controls are named \"" + name.toStdString() + "\" in " + where;
    } else {
        problem = std::string("no ") + T::staticMetaObject.className() + " named \"" + name.toStdString() +
                  "\" in " + where;
        if (const QObject *other = parent.findChild<QObject *>(name))
            problem += std::string(" (a ") + other->metaObject()->className() + " has that name)";
    }
    ADD_FAILURE() << problem;
    throw MissingControl(problem);
}

template <typename T> T *control(const QObject &parent, const char *name)
{
    return control<T>(parent, QString::fromUtf8(name));
}

} // namespace talvane
