// The file information dialog: its layout and texts, the preview at its own size, and the choice each button gives.
#include "UiTestSupport.h"
#include "WidgetDialogs.h"
#include "fileinformation.h"
#include "LanguageTexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace quorvel;
using namespace quorvel::ui;
using quorvel::test::WhenModalShown;

namespace {

// Fixture: each test gets its own temporary directory holding a freshly built language database
// and every file the test writes, so no test sees another's files.
class FileInformation : public ::testing::Test
{
protected:
    // The language database is created before any test body runs, because every Texts() lookup
    // reads from it.
    FileInformation()
    {
        m_lang.setDatabaseFile(m_dir.filePath("language.db"));
        m_lang.CreateLanguageDatabase();
    }

    // The returned lookup captures this, so it must not outlive the fixture; it defaults to
    // "english", and TextsFollowTheLanguage passes another language name.
    TextLookup Texts(const QString& language = QStringLiteral("english"))
    {
        return [this, language](int number) { return m_lang.GetText(language, number); };
    }

    // Writes a solid-colour picture of exactly the given size; a failed save is only an
    // expectation, so the test goes on and fails later at the dialog checks.
    QString MakeImage(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(0x20, 0x80, 0xC0));
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // QFile closes when it leaves scope at the return, so the bytes are on disk before a dialog
    // reads the file.
    QString MakeText(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Members are destroyed in reverse order, so m_lang goes before the temporary directory
    // holding its database is removed.
    QTemporaryDir m_dir;
    data::LanguageTexts m_lang;
};

// One round of event processing after show() lets pending layout and resize events apply before a
// test measures geometry.
void ShowAndSettle(QWidget* widget)
{
    widget->show();
    QApplication::processEvents();
}

TEST_F(FileInformation, AnAttachmentShowsItsNameIconDetailsAndFourActions)
{
    const QString path = MakeText("notes.txt", "hello, world\n");
    TF_FileInfo dialog({path, true}, Texts());
    ShowAndSettle(&dialog);

    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(dialog.size(), QSize(517, 352));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(dialog.windowTitle(), "quorvel");
    EXPECT_EQ(dialog.lbl_MsgTitle->text(), "notes.txt");
    EXPECT_EQ(dialog.lbl_MsgTitle->font().pixelSize(), 16);
    EXPECT_EQ(dialog.Image2->size(), QSize(48, 48));
    EXPECT_FALSE(dialog.Image2->pixmap().isNull()) << "the type icon is shown";
    EXPECT_TRUE(dialog.ToolBar1->geometry().contains(dialog.Image2->geometry().center()));

    const QList<QPair<QPushButton*, QString>> column = {
        {dialog.Bt_MsgOpen, "Open"},
        {dialog.B_Properties, "Properties"},
        {dialog.Bt_Explore, "Browse"},
        {dialog.Bt_remove, "Remove"},
    };
    // Starting at -1 lets the first button's y, which is 0 or more, pass; each later button must
    // sit strictly lower, so the list order is the on-screen order.
    int lastY = -1;
    for (const auto& [button, text] : column) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->text(), text);
        EXPECT_EQ(button->size(), QSize(181, 32));
        EXPECT_EQ(button->x(), dialog.Bt_MsgOpen->x()) << "one column";
        EXPECT_GT(button->y(), lastY) << "top to bottom";
        EXPECT_LT(button->geometry().right(), dialog.Image1->x()) << "left of the preview";
        lastY = button->y();
    }
    EXPECT_EQ(dialog.Bt_MsgCancel->text(), "Cancel");
    EXPECT_EQ(dialog.Bt_MsgCancel->parentWidget(), dialog.StatusBar1);
    // geometry().bottom() is y + height - 1, so it equals height - 1 only when the status bar
    // reaches the dialog's last pixel row.
    EXPECT_EQ(dialog.StatusBar1->geometry().bottom(), dialog.height() - 1) << "the status bar is at the bottom";
    // Cancel's own x is relative to the status bar, so it is mapped into dialog coordinates before
    // comparing with half the dialog width.
    EXPECT_GT(dialog.Bt_MsgCancel->mapTo(&dialog, QPoint()).x(), dialog.width() / 2) << "Cancel sits at the right";

    const QString details = dialog.lbl_FileDetails->text();
    // "hello, world\n" is 12 characters plus the newline, 13 bytes.
    EXPECT_TRUE(details.contains("13 Bytes")) << details.toStdString();
    EXPECT_TRUE(details.startsWith("TXT (text/plain)")) << "the type is named: " << details.toStdString();
    // The expected time is taken from the file after it was written and formatted to the minute,
    // matching what the dialog should print.
    EXPECT_TRUE(details.contains(QFileInfo(path).lastModified().toString("yyyy-MM-dd HH:mm"))) << details.toStdString();
}

TEST_F(FileInformation, ADecryptedFileHasNoRemoveButton)
{
    const QString path = MakeText("received.txt", "x");
    // The second field false makes the dialog show three action buttons plus Cancel, with Remove
    // hidden.
    TF_FileInfo dialog({path, false}, Texts());
    ShowAndSettle(&dialog);
    EXPECT_FALSE(dialog.Bt_remove->isVisible());
    for (QPushButton* button : {dialog.Bt_MsgOpen, dialog.B_Properties, dialog.Bt_Explore, dialog.Bt_MsgCancel})
        EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
}

TEST_F(FileInformation, ThePreviewKeepsItsOwnSizeAndIsOnlyReducedToFit)
{
    struct Case
    {
        const char* name;
        QSize picture;
        bool fits;
    };
    // 120×80 must appear at its own size; 800×600 and the 600×120 strip must be reduced, the strip
    // testing an aspect of 5.0 rather than 1.33.
    for (const Case& c : {Case {"small.png", QSize(120, 80), true}, Case {"photo.png", QSize(800, 600), false},
                          Case {"banner.png", QSize(600, 120), false}}) {
        SCOPED_TRACE(c.name);
        TF_FileInfo dialog({MakeImage(c.name, c.picture), true}, Texts());
        ShowAndSettle(&dialog);
        const QImage preview = dialog.Preview();
        ASSERT_FALSE(preview.isNull());
        // deviceIndependentSize divides by the pixmap's device pixel ratio, so the comparison
        // stays in widget units on high-DPI screens.
        const QSize shown = dialog.Image1->pixmap().deviceIndependentSize().toSize();
        const QSize room = dialog.Image1->contentsRect().size();
        if (c.fits) {
            EXPECT_EQ(shown, preview.size()) << "not enlarged";
        } else {
            EXPECT_TRUE(shown.width() <= room.width() && shown.height() <= room.height());
            // Touching the room on one side rules out a picture shrunk more than needed; the
            // tolerance of 0.05 allows for rounding each side to whole pixels.
            EXPECT_TRUE(shown.width() == room.width() || shown.height() == room.height()) << "reduced only to fit";
            const double aspect = double(preview.width()) / preview.height();
            EXPECT_NEAR(double(shown.width()) / shown.height(), aspect, 0.05) << "proportions kept";
        }
    }
}

TEST_F(FileInformation, ALongNameIsShortenedInTheMiddleAndKeptWholeInTheToolTip)
{
    // Three repeats of a 42-character part plus "final.pdf" give a 135-character name, long enough
    // that it cannot fit the title label.
    const QString name = QString("Quarterly_report_of_the_northern_division_").repeated(3) + "final.pdf";
    TF_FileInfo dialog({MakeText(name, "%PDF"), true}, Texts());
    ShowAndSettle(&dialog);
    const QString shown = dialog.lbl_MsgTitle->text();
    EXPECT_TRUE(shown.startsWith("Quarterly_report")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("final.pdf")) << shown.toStdString();
    // The width is measured with the label's own font metrics, the same ones used to shorten the
    // text.
    EXPECT_LE(dialog.lbl_MsgTitle->fontMetrics().horizontalAdvance(shown), dialog.lbl_MsgTitle->width());
    EXPECT_LE(dialog.lbl_MsgTitle->geometry().right(), dialog.ToolBar1->width());
    EXPECT_EQ(dialog.lbl_MsgTitle->toolTip(), name);
    EXPECT_EQ(dialog.lbl_MsgTitle->accessibleName(), name);
}

TEST_F(FileInformation, AMissingFileSaysSoAndStillOffersTheActions)
{
    // The file is never created, so the dialog must cope with a path that does not exist.
    TF_FileInfo dialog({m_dir.filePath("gone.pdf"), true}, Texts());
    ShowAndSettle(&dialog);
    EXPECT_EQ(dialog.lbl_MsgTitle->text(), "gone.pdf");
    EXPECT_EQ(dialog.lbl_FileDetails->text(), "File not fond");
    EXPECT_TRUE(dialog.Bt_remove->isVisible()) << "a vanished attachment can still be removed";
}

TEST_F(FileInformation, EachButtonGivesItsChoice)
{
    const QString path = MakeText("a.txt", "a");
    // Each case names a way of closing the dialog and the choice AskFileInfo must then return.
    struct Case
    {
        const char* name;
        std::function<void(TF_FileInfo*)> close;
        FileInfoChoice expected;
    };
    // The window border and Escape both count as Cancel; Return on the focused Browse button must
    // give Browse, so focus decides which button acts.
    const QList<Case> cases = {
        {"Open", [](TF_FileInfo* d) { d->Bt_MsgOpen->click(); }, FileInfoChoice::Open},
        {"Properties", [](TF_FileInfo* d) { d->B_Properties->click(); }, FileInfoChoice::Properties},
        {"Browse", [](TF_FileInfo* d) { d->Bt_Explore->click(); }, FileInfoChoice::Browse},
        {"Remove", [](TF_FileInfo* d) { d->Bt_remove->click(); }, FileInfoChoice::Remove},
        {"Cancel", [](TF_FileInfo* d) { d->Bt_MsgCancel->click(); }, FileInfoChoice::Cancel},
        {"window border", [](TF_FileInfo* d) { d->close(); }, FileInfoChoice::Cancel},
        {"Escape", [](TF_FileInfo* d) { QTest::keyClick(d, Qt::Key_Escape); }, FileInfoChoice::Cancel},
        {"Enter on the focused Browse",
         [](TF_FileInfo* d) {
             d->Bt_Explore->setFocus();
             QTest::keyClick(d->Bt_Explore, Qt::Key_Return);
         },
         FileInfoChoice::Browse},
    };
    // AskFileInfo blocks while the dialog is modal, so the handler that closes it is registered
    // with WhenModalShown before each call.
    WidgetDialogs dialogs;
    dialogs.SetTexts(Texts());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // c is captured by reference and lives in cases for the whole loop; the ASSERT_NE inside
        // the handler returns only from the lambda, not from the test.
        WhenModalShown([&c](QWidget* modal) {
            auto* dialog = qobject_cast<TF_FileInfo*>(modal);
            ASSERT_NE(dialog, nullptr);
            c.close(dialog);
        });
        EXPECT_EQ(dialogs.AskFileInfo({path, true}), c.expected);
    }
    // A result code of 0 maps to Cancel.
    EXPECT_EQ(TF_FileInfo::ChoiceOf(0), FileInfoChoice::Cancel);
}

TEST_F(FileInformation, TextsFollowTheLanguage)
{
    // The dialog is never shown: the button texts are already set by the constructor from the
    // lookup it is given.
    TF_FileInfo dialog({MakeText("b.txt", "b"), true}, Texts(QStringLiteral("русский")));
    EXPECT_EQ(dialog.Bt_MsgOpen->text(), "Открыть");
    EXPECT_EQ(dialog.B_Properties->text(), "Свойства");
    EXPECT_EQ(dialog.Bt_Explore->text(), "Обзор");
    EXPECT_EQ(dialog.Bt_remove->text(), "Убрать");
    EXPECT_EQ(dialog.Bt_MsgCancel->text(), "Отмена");
}

} // namespace
