#include "emulator/view/SimulatorWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>

#include "emulator/model/Pcd8544.h"
#include "emulator/view/GlassImage.h"
#include "emulator/view/Placement.h"
#include "emulator/view/SimulatorStatus.h"

namespace emulator {
namespace {

constexpr int StatusLines = 2;
constexpr int StatusPadding = 4;

}  // namespace

SimulatorWindow::SimulatorWindow(const Pcd8544& display, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowDoesNotAcceptFocus), display_(display) {
    setWindowTitle(QStringLiteral("LCD-Simulator (PCD8544, 84 × 48)"));
    setObjectName(QStringLiteral("Simulator"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    // A font of fixed pitch and a fixed number of lines: the window keeps its size whatever the state.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(8);
    setFont(mono);
    statusHeight_ = StatusLines * fontMetrics().lineSpacing() + 2 * StatusPadding;
    setFixedSize(GlassWidth, GlassHeight + statusHeight_);

    auto* exact = new QAction(QStringLiteral("Bild speichern (84 × 48) ..."), this);
    connect(exact, &QAction::triggered, this, [this] { AskAndSave(false); });
    auto* shown = new QAction(QStringLiteral("Bild speichern (wie angezeigt) ..."), this);
    connect(shown, &QAction::triggered, this, [this] { AskAndSave(true); });
    addAction(exact);
    addAction(shown);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    placing_.setInterval(100);
    connect(&placing_, &QTimer::timeout, this, [this] {
        // Ten seconds at most: a window manager that never decorates leaves the estimate in place.
        if (++placingTries_ >= 100) placing_.stop();
        Place();
    });
}

void SimulatorWindow::ShowBeside(QWidget& form) {
    if (form_ != &form) {
        form_ = &form;
        form.installEventFilter(this);
        // The main window's, wherever its focus is; taken before any control sees the key.
        auto* key = new QShortcut(QKeySequence(ShowKey), &form);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, &SimulatorWindow::BringBack);
    }
    Place();
    show();
    if (!placed_) placing_.start();
}

void SimulatorWindow::Place() {
    if (form_ == nullptr || placed_) return;
    constexpr int Gap = 16;
    const QScreen* screen = form_->screen();
    if (screen == nullptr) return;
    const QRect main = form_->frameGeometry();
    // Until the window manager has decorated this window, its frame is taken to be as wide as the main
    // window's decoration.
    QSize size = frameGeometry().size();
    const bool decorated = frameGeometry() != geometry();
    if (!decorated) size += main.size() - form_->size();
    // The main window's buttons are along its top.
    const QPoint controls(main.center().x(), form_->geometry().top());
    // A pixel's margin: at fractional scales the decoration's edge is rounded, and must not leave the
    // screen.
    const QRect room = screen->availableGeometry().adjusted(1, 1, -1, -1);
    const QPoint at = PlaceBeside(room, main, size, controls, Gap);
    // Placed for good once both frames are known and the window manager put this one where asked; from
    // then on the user may move it. Until then every move (the decoration arriving is one) places it
    // again.
    if (frameGeometry().topLeft() == at && decorated && form_->frameGeometry() != form_->geometry()) {
        placed_ = isVisible();
        if (placed_) placing_.stop();
        return;
    }
    move(at);
}

bool SimulatorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) Place();
    return QWidget::eventFilter(watched, event);
}

bool SimulatorWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The window manager's decoration arrives as a move of the window.
    if (event->type() == QEvent::Move || event->type() == QEvent::Show) Place();
    return handled;
}

void SimulatorWindow::Refresh() {
    if (closed_ && display_.Changes() != closedAt_) {
        closed_ = false;
        show();  // without activating: WA_ShowWithoutActivating
    }
    if (display_.Changes() != painted_ || display_.BytesReceived() != paintedBytes_) update();
}

void SimulatorWindow::BringBack() {
    closed_ = false;
    show();  // without activating: WA_ShowWithoutActivating
    raise();
}

void SimulatorWindow::closeEvent(QCloseEvent* event) {
    closed_ = true;
    closedAt_ = display_.Changes();
    QWidget::closeEvent(event);
}

void SimulatorWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, GlassImage(DarkPixelsOf(display_), Scale, Border));
    const QRect status(0, GlassHeight, width(), statusHeight_);
    painter.fillRect(status, palette().window());
    painter.setPen(palette().windowText().color());
    painter.drawText(status.adjusted(StatusPadding, StatusPadding, -StatusPadding, -StatusPadding),
                     Qt::AlignLeft | Qt::AlignTop, StatusText(display_));
    painted_ = display_.Changes();
    paintedBytes_ = display_.BytesReceived();
}

QImage SimulatorWindow::Picture(bool asShown) const {
    return asShown ? GlassImage(DarkPixelsOf(display_), Scale, Border) : GlassImage(DarkPixelsOf(display_), 1, 0);
}

QString SimulatorWindow::SavePicture(const QString& path, bool asShown) const {
    // Written beside the target and renamed at the end: a failure leaves an older file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Datei %1 kann nicht geschrieben werden: %2").arg(path, file.errorString());
    }
    if (!Picture(asShown).save(&file, "PNG")) {
        file.cancelWriting();
        return QStringLiteral("Das Bild kann nicht in %1 geschrieben werden: %2").arg(path, file.errorString());
    }
    if (!file.commit()) {
        return QStringLiteral("Datei %1 kann nicht geschrieben werden: %2").arg(path, file.errorString());
    }
    return {};
}

QString SimulatorWindow::SaveName(const QString& chosen) {
    const QString name = chosen.mid(chosen.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name.contains(QLatin1Char('.'))) return chosen;
    return chosen + QStringLiteral(".png");
}

void SimulatorWindow::AskAndSave(bool asShown) {
    QFileDialog dialog(this, QStringLiteral("Bild speichern"), QString(), QStringLiteral("PNG-Bilder (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds it itself, so that it asks before replacing NAME.png rather than NAME.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = SaveName(dialog.selectedFiles().first());
    if (path.isEmpty()) return;
    const QString error = SavePicture(path, asShown);
    if (!error.isEmpty()) QMessageBox::warning(this, QStringLiteral("Bild speichern"), error);
}

}  // namespace emulator
