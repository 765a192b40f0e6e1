// The encrypt screen's attachment rows (name, size, remove) and files dragged over the encrypt and decrypt screens.
// Drags go through the window as the desktop delivers them, so the control under the pointer decides where they land.

#include "WindowFixture.h"
#include "decrypt/DecryptPage.h"
#include "encrypt/AttachmentRow.h"
#include "encrypt/EncryptPage.h"
#include "widgets/ActionButton.h"
#include "widgets/DropHighlight.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

using quorvel::TextId;
using quorvel::ui::AttachmentRow;
using quorvel::ui::MainWindow;

namespace {

// Adds to the window fixture a shown window on the start page, an input folder outside the
// program's folders for the files to attach, and a drag helper that records whether the drop frame
// showed during the drag.
class AttachmentsTest : public quorvel::test::WindowFixture
{
protected:
    // The clipboard belongs to the whole process, so it is emptied for each test.
    AttachmentsTest() { QGuiApplication::clipboard()->clear(); }

    // Ready settings and a scripted database password make the window open on the start page. The
    // window is then shown and waited for, because drags go to its native window handle and the
    // focus tests need an exposed window. The input folder is created last, through input with an
    // empty name.
    void start()
    {
        writeSettings();
        dialogs.answerNewPassword(QStringLiteral("db secret"));
        form = std::make_unique<MainWindow>(lang, dialogs, options());
        ASSERT_EQ(currentPage(), "startPage") << dialogs.log.join('\n').toStdString();
        // A fixed size keeps the row widths, and with them the shortening of long names, the same
        // from run to run.
        form->resize(800, 600);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QDir().mkpath(input(QString()));
    }

    QString input(const QString& name) const { return m_root.path() + "/in/" + name; }

    // Writes `size` bytes of 'x', so the size label has a known number to show; the file is closed
    // when QFile goes out of scope.
    QString writeInput(const QString& name, qint64 size)
    {
        QFile file(input(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        return input(name);
    }

    quorvel::ui::EncryptPage* encryptPage() const { return control<quorvel::ui::EncryptPage>("encryptPage"); }
    QStringList attached() const { return encryptPage()->attachments(); }
    AttachmentRow* row(int index) const { return encryptPage()->attachmentRow(index); }

    // The encrypt screen with a message typed and the files attached.
    void composeWith(const QStringList& files)
    {
        click("encryptToolButton");
        ASSERT_EQ(currentPage(), "encryptPage");
        control<QTextEdit>("message")->setPlainText(QStringLiteral("typed and not sent"));
        for (const QString& file : files)
            encryptPage()->addAttachment(file);
        QApplication::processEvents();
    }

    // One drag over the window at the centre of `over`, in the steps a desktop sends: enter, move, then a drop or
    // a leave. Returns whether the window accepted it.
    enum class Ending { Drop, Leave, None };
    bool drag(QWidget* over, const QStringList& paths, Ending ending)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QWindow* window = form->windowHandle();
        // The centre of `over` in window coordinates; the window sends the events on to whatever
        // control lies at that point.
        const QPoint at = over->mapTo(form.get(), over->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        // Read after the move, which is where the window decides, and counted as accepted only
        // when it picks the copy action.
        const bool accepted = move.isAccepted() && move.dropAction() == Qt::CopyAction;
        // Sampled before the drop or the leave, both of which the tests expect to hide the frame
        // again.
        highlightDuringDrag = highlight()->isVisible();
        if (ending == Ending::Drop) {
            QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &dropped);
        } else if (ending == Ending::Leave) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(window, &leave);
        }
        return accepted;
    }

    // Each screen has its own frame. The one returned follows the page now shown, and every page
    // other than the decrypt page maps to the encrypt frame.
    quorvel::ui::DropHighlight* highlight() const
    {
        const char* name = currentPage() == "decryptPage" ? "decryptDropHighlight" : "encryptDropHighlight";
        return control<quorvel::ui::DropHighlight>(name);
    }

    bool highlightDuringDrag = false;
};

// The sizes step by 1024 and show no decimals when the value is whole: 300 bytes stay in bytes,
// 2048 bytes are 2 KB and 3 × 1024 × 1024 bytes are 3 MB. The third name is 90 'n' characters plus
// a suffix, long enough to need shortening.
TEST_F(AttachmentsTest, EachRowShowsTheNameTheSizeAndARemoveButtonNamedAfterTheFile)
{
    start();
    const QString small = writeInput("small.txt", 300);
    const QString larger = writeInput("larger.bin", 2048);
    const QString longName
        = writeInput(QString(90, QLatin1Char('n')) + QStringLiteral("-report-final.pdf"), 3 * 1024 * 1024);
    composeWith({small, larger, longName});

    ASSERT_EQ(attached(), QStringList({small, larger, longName}));
    const struct
    {
        int index;
        QString name;
        QString size;
    } rows[] = {
        {0, QStringLiteral("small.txt"), "300 " + text(TextId::UnitBytes)},
        {1, QStringLiteral("larger.bin"), "2 " + text(TextId::UnitKilobytes)},
        {2, QFileInfo(longName).fileName(), "3 " + text(TextId::UnitMegabytes)},
    };
    for (const auto& expected : rows) {
        SCOPED_TRACE(expected.name.toStdString());
        AttachmentRow* shown = row(expected.index);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisibleTo(form.get()));
        EXPECT_EQ(shown->sizeLabel()->text(), expected.size);
        // The tooltip holds the full path, while the label shows only the file name.
        EXPECT_EQ(shown->nameLabel()->toolTip(), input(expected.name));
        EXPECT_EQ(shown->removeButton()->accessibleName(), text(TextId::Remove) + ' ' + expected.name);
        // Assistive technology reads the list item under the row: it is named after the file.
        EXPECT_EQ(control<QListWidget>("attachments")->item(expected.index)->data(Qt::AccessibleTextRole).toString(),
                  expected.name);
        EXPECT_GT(shown->height(), 0);
    }
    EXPECT_EQ(row(0)->nameLabel()->text(), QStringLiteral("small.txt"));
    // The long name is shortened in the middle: its start and its extension stay readable within the row.
    const QString shownLong = row(2)->nameLabel()->text();
    EXPECT_NE(shownLong, QFileInfo(longName).fileName());
    EXPECT_TRUE(shownLong.startsWith(QStringLiteral("nnn"))) << shownLong.toStdString();
    EXPECT_TRUE(shownLong.endsWith(QStringLiteral("final.pdf"))) << shownLong.toStdString();
    // The shortened text must fit the label's width, measured in the label's own font.
    EXPECT_LE(row(2)->nameLabel()->fontMetrics().horizontalAdvance(shownLong), row(2)->nameLabel()->width());
    // A change of language writes sizes and button names anew, with the language's decimal separator.
    const QString half = writeInput("half.bin", 1536);
    encryptPage()->addAttachment(half);
    // 1536 bytes are 1.5 KB (1536 / 1024), the only size here with a fractional part, so the
    // decimal separator can be seen.
    EXPECT_EQ(row(3)->sizeLabel()->text(), "1.5 " + text(TextId::UnitKilobytes));
    // The language is set and the texts are applied again, after which the same size is written as
    // 1,5 and the button names are in German.
    form->settings()->setLanguage(QStringLiteral("deutsch"));
    form->applyLanguageTexts();
    EXPECT_EQ(row(3)->sizeLabel()->text(), "1,5 " + text(TextId::UnitKilobytes));
    EXPECT_EQ(row(0)->removeButton()->accessibleName(), QStringLiteral("Entfernen small.txt"));
    // The extra row is removed again, so the layout checks below count three rows.
    encryptPage()->removeAttachment(3);
    QApplication::processEvents();

    // The rows fit the list, which needs no scrolling of its own.
    auto* list = control<QListWidget>("attachments");
    // The list must be at least three row heights tall, so every row shows without the list
    // scrolling, and the right edge of the last remove button must lie within the list's width.
    EXPECT_GE(list->height(), 3 * AttachmentRow::kHeight);
    EXPECT_LE(row(2)->removeButton()->mapTo(list, QPoint(row(2)->removeButton()->width(), 0)).x(), list->width());
}

// Attaching a, b and a again shows that removal goes by row, not by path: the second a survives
// when b is removed, and removing row 1 after that takes the second copy. fileInfoRequests stays
// empty, so no dialog was opened along the way.
TEST_F(AttachmentsTest, TheRemoveButtonTakesOnlyItsOwnFileAndKeepsTheMessageAndTheRest)
{
    start();
    const QString a = writeInput("a.txt", 1);
    const QString b = writeInput("b.txt", 2);
    composeWith({a, b, a});

    QTest::mouseClick(row(1)->removeButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(attached(), QStringList({a, a}));
    EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "typed and not sent");
    // The same file attached twice: the second copy's button removes the second copy only.
    QTest::mouseClick(row(1)->removeButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(attached(), QStringList({a}));
    EXPECT_TRUE(dialogs.fileInfoRequests.isEmpty()) << "the remove button asks nothing";

    QTest::mouseClick(row(0)->removeButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(attached().isEmpty());
    // With no attachment left the list is hidden; the message is untouched throughout.
    EXPECT_FALSE(control("attachments")->isVisible());
    EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "typed and not sent");
}

// A click on a row's name still reaches the list's item handling, which opens the file information
// dialog with removal offered. The scripted Remove answer then drops b and leaves nothing
// selected.
TEST_F(AttachmentsTest, ClickingARowStillOpensTheFileInformationWithRemove)
{
    start();
    const QString a = writeInput("a.txt", 1);
    const QString b = writeInput("b.txt", 2);
    composeWith({a, b});

    auto* list = control<QListWidget>("attachments");
    dialogs.answerFileInfo(quorvel::ui::FileInfoChoice::Remove);
    // Clicked at the centre of the name label, so the click lands on the name and not on the
    // remove button.
    QTest::mouseClick(row(1)->nameLabel(), Qt::LeftButton, {}, row(1)->nameLabel()->rect().center());
    ASSERT_EQ(dialogs.fileInfoRequests.size(), 1) << "a click on the name reaches the list";
    EXPECT_EQ(dialogs.fileInfoRequests.first().path, b);
    EXPECT_TRUE(dialogs.fileInfoRequests.first().canRemove);
    EXPECT_EQ(attached(), QStringList({a}));
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

// Delete removes the row the keyboard is on, whether the list itself or the row's remove button has the focus.
TEST_F(AttachmentsTest, DeleteRemovesTheFocusedRow)
{
    // Each case removes one of three files with Delete. From the list, the focus stays on the list
    // with the next row current, or the new last row when the last was removed (index 2 of 3
    // leaves row 1). From a remove button the focus afterwards is not checked, which is what -1
    // means.
    const struct
    {
        const char* name;
        bool onButton;
        int index;
        int focusAfterwardsOnRow;
    } cases[] = {
        {"list, middle row", false, 1, 1},
        {"list, last row", false, 2, 1},
        {"remove button, first row", true, 0, -1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case builds a fresh window and rewrites the files under the same names.
        start();
        const QString a = writeInput("a.txt", 1);
        const QString b = writeInput("b.txt", 2);
        const QString c = writeInput("c.txt", 3);
        composeWith({a, b, c});
        QStringList expected {a, b, c};
        expected.removeAt(each.index);

        auto* list = control<QListWidget>("attachments");
        // QApplication::focusWidget is compared below, which needs the window to be active.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QWidget* target = list;
        if (each.onButton) {
            target = row(each.index)->removeButton();
        } else {
            list->setCurrentRow(each.index);
        }
        // TabFocusReason imitates reaching the control by keyboard.
        target->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Delete);
        QApplication::processEvents();

        EXPECT_EQ(attached(), expected);
        EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "typed and not sent");
        if (each.focusAfterwardsOnRow >= 0) {
            EXPECT_EQ(QApplication::focusWidget(), list);
            EXPECT_EQ(list->currentRow(), each.focusAfterwardsOnRow);
        }
        // Destroys this case's window before start builds the next one; the fixture's destructor
        // takes care of the last.
        form.reset();
    }
}

// The Tab order runs from the list to row 0's remove button and then to row 1's; Space on that
// button then removes b.
TEST_F(AttachmentsTest, TabReachesTheListAndEveryRemoveButtonInRowOrder)
{
    start();
    const QString a = writeInput("a.txt", 1);
    const QString b = writeInput("b.txt", 2);
    composeWith({a, b});
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    auto* list = control<QListWidget>("attachments");
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row(0)->removeButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row(1)->removeButton());
    // Space on a remove button presses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(attached(), QStringList({a}));
}

// Files dragged over any control of the encrypt screen are attached; the frame shows while they hover.
TEST_F(AttachmentsTest, FilesDroppedAnywhereOnTheEncryptScreenAreAttachedWithAFrameMeanwhile)
{
    start();
    const QString a = writeInput("a.txt", 1);
    const QString b = writeInput("b.txt", 2);
    composeWith({});
    control<QLineEdit>("encryptPasswordEdit")->setText(QStringLiteral("secret"));
    // The targets cover a label, two buttons, the password field, the drop zone and the recipient
    // label, and each drop appends its files.
    const char* targets[] = {"encryptTitleLabel",   "writeTextButton", "encryptChooserButton",
                             "encryptPasswordEdit", "attachDropZone",  "recipientLabel"};
    QStringList expected;
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        // The missing file in the middle is skipped: only a and b are appended, and the drag is
        // still accepted.
        EXPECT_TRUE(drag(control(target), {a, input("missing.txt"), b}, Ending::Drop));
        EXPECT_TRUE(highlightDuringDrag);
        EXPECT_FALSE(highlight()->isVisible());
        // Duplicates are kept, so the six drops of a and b end with twelve entries.
        expected << a << b;
        EXPECT_EQ(attached(), expected);
    }
    // Dropped over the message, the files are attached and the typed text stays as it was.
    EXPECT_TRUE(drag(control<QTextEdit>("message")->viewport(), {b}, Ending::Drop));
    // Exactly one more entry, while the message and the password stay unchanged.
    EXPECT_EQ(attached().size(), expected.size() + 1);
    EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "typed and not sent");
    EXPECT_EQ(control<QLineEdit>("encryptPasswordEdit")->text(), "secret");

    // A drag that leaves again attaches nothing and takes its frame with it.
    const int before = attached().size();
    // A drag that ends in a leave is accepted while it hovers, yet attaches nothing.
    EXPECT_TRUE(drag(control("encryptTitleLabel"), {a}, Ending::Leave));
    EXPECT_TRUE(highlightDuringDrag);
    EXPECT_FALSE(highlight()->isVisible());
    EXPECT_EQ(attached().size(), before);
}

// Only the enter event is sent: text without URLs is refused at once and the frame never shows.
// The leave afterwards ends the drag for the window.
TEST_F(AttachmentsTest, ADraggedTextIsNoFileDropAndShowsNoFrame)
{
    start();
    composeWith({});
    QMimeData data;
    data.setText(QStringLiteral("just words"));
    QWindow* window = form->windowHandle();
    const QPoint at = control("encryptTitleLabel")->mapTo(form.get(), control("encryptTitleLabel")->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_FALSE(highlight()->isVisible());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(window, &leave);
}

// A package dragged over any control of the decrypt screen becomes the package to open; what cannot be opened
// (a folder, a path that does not exist) is refused everywhere.
TEST_F(AttachmentsTest, APackageDroppedAnywhereOnTheDecryptScreenIsTakenAndAFolderRefused)
{
    // Each target gets a cleared list and one drop; the dropped package becomes the one to
    // decrypt, and the password typed before stays.
    start();
    const QString package = writeInput("letter.aes", 64);
    QDir().mkpath(input("folder"));
    click("decryptToolButton");
    ASSERT_EQ(currentPage(), "decryptPage");
    control<QLineEdit>("decryptPasswordEdit")->setText(QStringLiteral("secret"));
    auto* list = control<QListWidget>("packageList");

    for (const char* target : {"decryptTitleLabel", "decryptPasswordEdit", "choosePackageButton", "packageDropZone"}) {
        SCOPED_TRACE(target);
        list->clear();
        EXPECT_TRUE(drag(control(target), {package}, Ending::Drop));
        EXPECT_TRUE(highlightDuringDrag);
        EXPECT_FALSE(highlight()->isVisible());
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(control<quorvel::ui::DecryptPage>("decryptPage")->packageToDecrypt(), package);
        EXPECT_EQ(control<QLineEdit>("decryptPasswordEdit")->text(), "secret");
    }

    // A folder and a path that does not exist are refused during the move, with no frame, and the
    // package taken before remains the one to decrypt.
    for (const QString& refused : {input("folder"), input("missing.aes")}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_FALSE(drag(control("decryptTitleLabel"), {refused}, Ending::Drop));
        EXPECT_FALSE(highlightDuringDrag);
        EXPECT_EQ(control<quorvel::ui::DecryptPage>("decryptPage")->packageToDecrypt(), package);
    }
    // A package dropped on the text memo replaces any text there instead of becoming text.
    control<QTextEdit>("armouredText")->setPlainText(QStringLiteral("some armoured text"));
    const QString other = writeInput("other.aes", 64);
    EXPECT_TRUE(drag(control<QTextEdit>("armouredText")->viewport(), {other}, Ending::Drop));
    EXPECT_EQ(control<quorvel::ui::DecryptPage>("decryptPage")->packageToDecrypt(), other);
    // The memo is emptied rather than given the path or the contents of the file.
    EXPECT_TRUE(control<QTextEdit>("armouredText")->toPlainText().isEmpty());
}

} // namespace

namespace {

// Pictures of the attachment rows and of the drop frame, for looking at them: set QUORVEL_SHOTS_DIR (and
// QUORVEL_SHOTS_SCHEME=dark for the dark scheme).
TEST_F(AttachmentsTest, PicturesOfTheAttachmentRows)
{
    // Skipped unless a folder is given; the test saves pictures and asserts nothing about them.
    const QString folder = qEnvironmentVariable("QUORVEL_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "QUORVEL_SHOTS_DIR not set";
    QDir().mkpath(folder);
    const QString scheme = qEnvironmentVariable("QUORVEL_SHOTS_SCHEME", QStringLiteral("light"));
    // Each language gets a window of its own, since start builds a new one, and the window is
    // destroyed at the end of each pass.
    for (const QString& language : {QStringLiteral("english"), QStringLiteral("deutsch")}) {
        start();
        form->settings()->setLanguage(language);
        form->applyLanguageTexts();
        // The sizes show in KB and MB, and the third name is long enough to be shortened.
        const QStringList files {
            writeInput(QStringLiteral("notes.txt"), 1200),
            writeInput(QStringLiteral("holiday photo.png"), 3 * 1024 * 1024 + 400 * 1024),
            writeInput(QStringLiteral("Quarterly report of the northern region with all appendices, the revised "
                                      "budget and the minutes of every meeting (final version).pdf"),
                       480 * 1024),
        };
        composeWith(files);
        const auto save = [&](const QString& name) {
            QApplication::processEvents();
            // Each picture is saved as attachments_<language>_<scheme>_<shot>.png in the given
            // folder.
            form->grab().save(QStringLiteral("%1/attachments_%2_%3_%4.png").arg(folder, language, scheme, name));
        };
        save(QStringLiteral("rows"));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(files.first())});
        // The drag enters near the title's top left and only the enter event is sent before the
        // picture, so the frame is captured while it shows; the leave afterwards ends the drag.
        const QPoint at = control("encryptTitleLabel")->mapTo(form.get(), QPoint(5, 5));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->windowHandle(), &enter);
        save(QStringLiteral("drag"));
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(form->windowHandle(), &leave);
        form.reset();
    }
}

} // namespace
