#pragma once
// What every test of the main window sets up: the probe port with the emulated display behind it at the
// parallel port, the error display captured instead of its message box, and the window, built when the
// test asks for it (its creation runs the start-up on the probe port). A Qt Test class derives from it
// after QObject and calls SetUp from its init() and TearDown from its cleanup().

#include <QString>
#include <QStringList>

#include <memory>

#include "ProbePort.h"
#include "Unit1.h"

namespace testing_support {

class WindowFixture {
protected:
    void SetUp();
    // The window goes before the port it writes to; the message box comes back.
    void TearDown();

    // A fresh window, not shown.
    void BuildForm();
    // Shows the window, built first if there is none, and waits until it is the active one.
    void ShowForm();

    // The application's title, as the error display captions its box.
    static QString Title();
    void ForgetErrors();

    std::unique_ptr<ProbePort> port;
    std::unique_ptr<TForm1> form;
    // Each error shown, in order: "TITLE: TEXT" as the box shows them, the box's text alone, and its
    // details (empty for an error without).
    QStringList errors;
    QStringList texts;
    QStringList details;
};

}  // namespace testing_support
