/*
 * Surrounds each window test with a probe port and captured errors. SetUp must come before
 * BuildForm or ShowForm, because the window's creation already writes to the port.
 */
#include "WindowFixture.h"

#include <QCoreApplication>
#include <QtTest>

#include "platform/application/ErrorDisplay.h"

namespace testing_support {

void WindowFixture::SetUp() {
    ForgetErrors();
    // The callback holds `this`, so TearDown has to replace it before the fixture goes.
    platform::SetErrorPresenter([this](const std::string& title, const std::string& text, const std::string& more) {
        errors << QString::fromStdString(title + ": " + text);
        texts << QString::fromStdString(text);
        details << QString::fromStdString(more);
    });
    port = std::make_unique<ProbePort>();
}

void WindowFixture::TearDown() {
    form.reset();
    port.reset();
    platform::SetErrorPresenter({});
}

void WindowFixture::BuildForm() { form = std::make_unique<TForm1>(); }

void WindowFixture::ShowForm() {
    if (!form) BuildForm();
    form->show();
    // A failed QVERIFY returns from this function only; the calling test goes on.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

QString WindowFixture::Title() {
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    return QString::fromStdString(platform::ApplicationTitle(program));
}

void WindowFixture::ForgetErrors() {
    errors.clear();
    texts.clear();
    details.clear();
}

}  // namespace testing_support
