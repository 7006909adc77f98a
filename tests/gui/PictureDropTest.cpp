// A picture file dropped on the preview from a file manager: one local file loads as "Bild laden" with
// that name does, errors in the same error box; several files, other URLs and drops while a picture is
// being decoded are refused while still being dragged, and leave the preview as it was.

#include <QDropEvent>
#include <QPushButton>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

#include "BitmapFiles.h"
#include "Unit1.h"
#include "WindowFixture.h"
#include "platform/application/HandlerGuard.h"
#include "platform/application/HeldInput.h"
#include "platform/window/FileDrops.h"
#include "platform/window/PictureBox.h"
#include "runtime/ErrorText.h"

namespace {

std::uint32_t Four(int x, int y) {
    static const std::uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
    return colours[y * 2 + x];
}

std::unique_ptr<QMimeData> UrisOf(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

}  // namespace

class PictureDropTest : public QObject, testing_support::WindowFixture {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString Write(const QString& name, const std::string& bytes) const {
        testing_support::WriteFile(dir->filePath(name).toStdString(), bytes);
        return dir->filePath(name);
    }

    // Drags `data` over the middle of the preview and drops it there, as the window system delivers a
    // drag from another program; whether the preview took the drag when it entered.
    bool DragAndDrop(const QMimeData& data) {
        const QPoint middle = form->Image1->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(form->Image1, &enter);
        const bool taken = enter.isAccepted();
        QDropEvent drop(QPointF(middle), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::NoButton,
                        Qt::NoModifier);
        QApplication::sendEvent(form->Image1, &drop);
        return taken && drop.isAccepted();
    }

    // Lets the event loop run the load a drop asked for.
    static void Settle() { QCoreApplication::processEvents(); }

private slots:
    void init() {
        SetUp();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        ShowForm();
    }
    void cleanup() {
        TearDown();
        dir.reset();
    }

    // The same picture as the dialog's choice of the same file, and afterwards the window converts it.
    void oneLocalFileLoadsAsTheDialogsChoiceDoes() {
        const QString path = Write("Bild mit Leerzeichen.bmp", testing_support::Bitmap24(2, 2, Four));
        platform::RunHandler([&] { form->LoadPreview(path); });
        const QImage chosen = form->Image1->Picture();
        QVERIFY(!chosen.isNull());
        form->Image1->SetPicture({});

        QVERIFY(DragAndDrop(*UrisOf({QUrl::fromLocalFile(path)})));
        QTRY_VERIFY(!form->Image1->Picture().isNull());
        QCOMPARE(form->Image1->Picture(), chosen);
        QCOMPARE(errors, QStringList());
    }

    // A file that the loader refuses: its error in the error box, as the dialog's choice of it gives,
    // and the preview keeps its picture.
    void aRefusedFileShowsTheLoadersError_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");  // FILE: the full file name
        QTest::newRow("unknown extension") << "notes.txt" << "Unbekannte Bilddateierweiterung (.txt)";
        QTest::newRow("no bitmap") << "text.bmp" << "Bitmap ist ungültig";
        QTest::newRow("missing") << "missing.bmp" << "Datei FILE kann nicht geöffnet werden";
    }
    void aRefusedFileShowsTheLoadersError() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        const QString kept = Write("kept.bmp", testing_support::Bitmap24(2, 2, Four));
        platform::RunHandler([&] { form->LoadPreview(kept); });
        const QImage before = form->Image1->Picture();
        const QString path = name == "missing.bmp" ? dir->filePath(name) : Write(name, "hello, no picture");

        QVERIFY(DragAndDrop(*UrisOf({QUrl::fromLocalFile(path)})));
        QTRY_COMPARE(errors.size(), 1);
        const QString text = QString(message).replace("FILE", path);
        QCOMPARE(errors, QStringList(Title() + ": " + QString::fromStdString(runtime::ErrorBoxText(text.toStdString()))));
        QCOMPARE(form->Image1->Picture(), before);
    }

    void dropsOfAnythingButOneLocalFileAreRefused_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<bool>("text");  // plain text instead of a list of URLs
        const QUrl local = QUrl::fromLocalFile("/tmp/a.bmp");
        QTest::newRow("two files") << QList<QUrl>{local, QUrl::fromLocalFile("/tmp/b.bmp")} << false;
        QTest::newRow("web address") << QList<QUrl>{QUrl("https://example.org/a.bmp")} << false;
        QTest::newRow("file of another host") << QList<QUrl>{QUrl("file://otherhost/tmp/a.bmp")} << false;
        QTest::newRow("sftp") << QList<QUrl>{QUrl("sftp://host/tmp/a.bmp")} << false;
        QTest::newRow("no URL") << QList<QUrl>{} << false;
        QTest::newRow("a path as text") << QList<QUrl>{} << true;
    }
    void dropsOfAnythingButOneLocalFileAreRefused() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(bool, text);
        const QString path = Write("a.bmp", testing_support::Bitmap24(2, 2, Four));
        auto data = UrisOf(urls);
        if (text) data->setText(path);
        QVERIFY(!DragAndDrop(*data));
        Settle();
        QVERIFY(form->Image1->Picture().isNull());
        QCOMPARE(errors, QStringList());
    }

    // The names a drop takes: a local file's path, with "localhost" as no host.
    void droppedFile() {
        QCOMPARE(platform::DroppedFile(*UrisOf({QUrl("file://localhost/tmp/x%20y.bmp")})), QString("/tmp/x y.bmp"));
        QCOMPARE(platform::DroppedFile(*UrisOf({QUrl("file:///tmp/%C3%A4.png")})), QString("/tmp/ä.png"));
        QCOMPARE(platform::DroppedFile(*UrisOf({QUrl("file:///")})), QString("/"));
    }

    // While the window waits for a picture being decoded, a drop cannot wait with the held input: it is
    // refused, and nothing loads after the wait.
    void aDropWhileAPictureDecodesIsRefused() {
        const QString path = Write("a.bmp", testing_support::Bitmap24(2, 2, Four));
        {
            platform::HeldInput held(form->ButtonEnde);
            QVERIFY(!DragAndDrop(*UrisOf({QUrl::fromLocalFile(path)})));
        }
        Settle();
        QVERIFY(form->Image1->Picture().isNull());
        QCOMPARE(errors, QStringList());
    }
};

QTEST_MAIN(PictureDropTest)
#include "PictureDropTest.moc"
