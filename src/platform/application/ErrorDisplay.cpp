/*
 * Shows an error in a modal box, or hands it to a presenter if one is installed. Title and text
 * are worded before that choice, so both routes get the same strings.
 */
#include "platform/application/ErrorDisplay.h"

#include <QApplication>
#include <QMessageBox>

#include <cctype>

#include "runtime/ErrorText.h"

namespace platform {
namespace {

ErrorPresenter& Presenter() {
    // Built on first use and empty at first, which selects the message box.
    static ErrorPresenter presenter;
    return presenter;
}

}  // namespace

std::string ApplicationTitle(const std::string& programPath) {
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept.
    std::string name = programPath.substr(programPath.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    for (std::size_t i = 1; i < name.size(); ++i) {
        // tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    return name;
}

void ShowError(const std::string& text, const std::string& details) {
    const std::string title = ApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
    const std::string boxText = runtime::ErrorBoxText(text);
    if (Presenter()) {
        Presenter()(title, boxText, details);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(boxText),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    if (!details.empty()) box.setDetailedText(QString::fromStdString(details));
    box.exec();
}

void SetErrorPresenter(ErrorPresenter presenter) { Presenter() = std::move(presenter); }

}  // namespace platform
