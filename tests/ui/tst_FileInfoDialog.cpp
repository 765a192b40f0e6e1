// The file information dialog: its layout and texts, the preview at its own size, and the choice each button gives.
#include "LanguageTexts.h"
#include "UiTestSupport.h"
#include "dialogs/FileInfoDialog.h"
#include "dialogs/WidgetDialogs.h"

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
using quorvel::test::child;
using quorvel::test::whenModalShown;

namespace {

// Each test builds a real language database in its own temporary folder, so the dialog's texts
// come from actual entries.
class FileInformation : public ::testing::Test
{
protected:
    FileInformation()
    {
        m_lang.setDatabaseFile(m_dir.filePath("language.db"));
        m_lang.createLanguageDatabase();
    }

    // The lookup captures this, so it must not outlive the fixture. language picks which set of
    // entries answers, and English is the default.
    TextLookup texts(const QString& language = QStringLiteral("english"))
    {
        return [this, language](TextId number) { return m_lang.getText(language, number); };
    }

    // A single-colour image of the given size, saved in the format the file suffix selects. The
    // check is EXPECT rather than ASSERT, so the path is still returned after a failed save.
    QString makeImage(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(0x20, 0x80, 0xC0));
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The QFile closes when it goes out of scope, so the content is on disk before any dialog
    // reads the file.
    QString makeText(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir m_dir;
    data::LanguageTexts m_lang;
};

// Processing events lets layout settle before any size or position is read.
void showAndSettle(QWidget* widget)
{
    widget->show();
    QApplication::processEvents();
}

TEST_F(FileInformation, AnAttachmentShowsItsNameIconDetailsAndFourActions)
{
    const QString path = makeText("notes.txt", "hello, world\n");
    // The second field true marks an attachment; the decrypted-file test passes false and expects
    // no Remove button.
    FileInfoDialog dialog({path, true}, texts());
    showAndSettle(&dialog);

    EXPECT_EQ(dialog.size(), QSize(517, 352));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(dialog.windowTitle(), "quorvel");
    EXPECT_EQ(child<QLabel>(&dialog, "titleLabel")->text(), "notes.txt");
    EXPECT_EQ(child<QLabel>(&dialog, "titleLabel")->font().pixelSize(), 16);
    EXPECT_EQ(child<QLabel>(&dialog, "typeIcon")->size(), QSize(48, 48));
    EXPECT_FALSE(child<QLabel>(&dialog, "typeIcon")->pixmap().isNull()) << "the type icon is shown";
    // The type icon counts as part of the title bar when its centre lies inside the bar's
    // geometry.
    EXPECT_TRUE(child<QWidget>(&dialog, "titleBar")
                    ->geometry()
                    .contains(child<QLabel>(&dialog, "typeIcon")->geometry().center()));

    const QList<QPair<QPushButton*, QString>> column = {
        {child<QPushButton>(&dialog, "openButton"), "Open"},
        {child<QPushButton>(&dialog, "propertiesButton"), "Properties"},
        {child<QPushButton>(&dialog, "browseButton"), "Browse"},
        {child<QPushButton>(&dialog, "removeButton"), "Remove"},
    };
    // Starting at -1 lets a first button at y 0 pass the top-to-bottom check.
    int lastY = -1;
    for (const auto& [button, text] : column) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->text(), text);
        EXPECT_EQ(button->size(), QSize(181, 32));
        EXPECT_EQ(button->x(), child<QPushButton>(&dialog, "openButton")->x()) << "one column";
        EXPECT_GT(button->y(), lastY) << "top to bottom";
        // geometry().right() is the last pixel column, so the strict comparison means the button
        // never overlaps the preview.
        EXPECT_LT(button->geometry().right(), child<QLabel>(&dialog, "previewLabel")->x()) << "left of the preview";
        lastY = button->y();
    }
    EXPECT_EQ(child<QPushButton>(&dialog, "cancelButton")->text(), "Cancel");
    EXPECT_EQ(child<QPushButton>(&dialog, "cancelButton")->parentWidget(), child<QWidget>(&dialog, "buttonBar"));
    // bottom() equals height - 1 only when the bar ends flush with the dialog's lower edge.
    EXPECT_EQ(child<QWidget>(&dialog, "buttonBar")->geometry().bottom(), dialog.height() - 1)
        << "the status bar is at the bottom";
    EXPECT_GT(child<QPushButton>(&dialog, "cancelButton")->mapTo(&dialog, QPoint()).x(), dialog.width() / 2)
        << "Cancel sits at the right";

    const QString details = child<QLabel>(&dialog, "detailsLabel")->text();
    // "hello, world\n" is 13 bytes: 12 characters plus the newline.
    EXPECT_TRUE(details.contains("13 Bytes")) << details.toStdString();
    EXPECT_TRUE(details.startsWith("TXT (text/plain)")) << "the type is named: " << details.toStdString();
    // The expected date comes from the file's own modification time, formatted to the minute.
    EXPECT_TRUE(details.contains(QFileInfo(path).lastModified().toString("yyyy-MM-dd HH:mm"))) << details.toStdString();
}

TEST_F(FileInformation, ADecryptedFileHasNoRemoveButton)
{
    const QString path = makeText("received.txt", "x");
    FileInfoDialog dialog({path, false}, texts());
    showAndSettle(&dialog);
    EXPECT_FALSE(child<QPushButton>(&dialog, "removeButton")->isVisible());
    for (QPushButton* button :
         {child<QPushButton>(&dialog, "openButton"), child<QPushButton>(&dialog, "propertiesButton"),
          child<QPushButton>(&dialog, "browseButton"), child<QPushButton>(&dialog, "cancelButton")})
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
    // The small picture must be shown at its own size. The two larger ones, one landscape and one
    // wide and flat, go through the reduction checks.
    for (const Case& c : {Case {"small.png", QSize(120, 80), true}, Case {"photo.png", QSize(800, 600), false},
                          Case {"banner.png", QSize(600, 120), false}}) {
        SCOPED_TRACE(c.name);
        FileInfoDialog dialog({makeImage(c.name, c.picture), true}, texts());
        showAndSettle(&dialog);
        // The dialog's preview is the reference: a fitting picture is shown exactly at this size,
        // and a reduced one keeps its proportions.
        const QImage preview = dialog.preview();
        ASSERT_FALSE(preview.isNull());
        const QSize shown = child<QLabel>(&dialog, "previewLabel")->pixmap().deviceIndependentSize().toSize();
        const QSize room = child<QLabel>(&dialog, "previewLabel")->contentsRect().size();
        if (c.fits) {
            EXPECT_EQ(shown, preview.size()) << "not enlarged";
        } else {
            EXPECT_TRUE(shown.width() <= room.width() && shown.height() <= room.height());
            // At least one side must touch the room, so a picture is never shrunk more than
            // needed. For example, 800x600 has an aspect of 1.333: 400x300 would pass the
            // proportions check, while 400x320 (1.25) would not.
            EXPECT_TRUE(shown.width() == room.width() || shown.height() == room.height()) << "reduced only to fit";
            const double aspect = double(preview.width()) / preview.height();
            EXPECT_NEAR(double(shown.width()) / shown.height(), aspect, 0.05) << "proportions kept";
        }
    }
}

TEST_F(FileInformation, ALongNameIsShortenedInTheMiddleAndKeptWholeInTheToolTip)
{
    // The name is 135 characters: three copies of a 42-character part, then final.pdf. That is far
    // wider than the title label.
    const QString name = QString("Quarterly_report_of_the_northern_division_").repeated(3) + "final.pdf";
    FileInfoDialog dialog({makeText(name, "%PDF"), true}, texts());
    showAndSettle(&dialog);
    const QString shown = child<QLabel>(&dialog, "titleLabel")->text();
    EXPECT_TRUE(shown.startsWith("Quarterly_report")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("final.pdf")) << shown.toStdString();
    // The shortened text has to fit the label's width in the label's own font.
    EXPECT_LE(child<QLabel>(&dialog, "titleLabel")->fontMetrics().horizontalAdvance(shown),
              child<QLabel>(&dialog, "titleLabel")->width());
    // The label must also not reach past the title bar's right edge.
    EXPECT_LE(child<QLabel>(&dialog, "titleLabel")->geometry().right(), child<QWidget>(&dialog, "titleBar")->width());
    EXPECT_EQ(child<QLabel>(&dialog, "titleLabel")->toolTip(), name);
    EXPECT_EQ(child<QLabel>(&dialog, "titleLabel")->accessibleName(), name);
}

TEST_F(FileInformation, AMissingFileSaysSoAndStillOffersTheActions)
{
    // The file is never created, so the dialog deals with a path that does not exist.
    FileInfoDialog dialog({m_dir.filePath("gone.pdf"), true}, texts());
    showAndSettle(&dialog);
    EXPECT_EQ(child<QLabel>(&dialog, "titleLabel")->text(), "gone.pdf");
    EXPECT_EQ(child<QLabel>(&dialog, "detailsLabel")->text(), "File not fond");
    EXPECT_TRUE(child<QPushButton>(&dialog, "removeButton")->isVisible())
        << "a vanished attachment can still be removed";
}

TEST_F(FileInformation, EachButtonGivesItsChoice)
{
    const QString path = makeText("a.txt", "a");
    struct Case
    {
        const char* name;
        std::function<void(FileInfoDialog*)> close;
        FileInfoChoice expected;
    };
    // Each case closes the dialog a different way. Closing without a choice button, through the
    // border or Escape, must give Cancel.
    const QList<Case> cases = {
        {"Open", [](FileInfoDialog* d) { child<QPushButton>(d, "openButton")->click(); }, FileInfoChoice::Open},
        {"Properties", [](FileInfoDialog* d) { child<QPushButton>(d, "propertiesButton")->click(); },
         FileInfoChoice::Properties},
        {"Browse", [](FileInfoDialog* d) { child<QPushButton>(d, "browseButton")->click(); }, FileInfoChoice::Browse},
        {"Remove", [](FileInfoDialog* d) { child<QPushButton>(d, "removeButton")->click(); }, FileInfoChoice::Remove},
        {"Cancel", [](FileInfoDialog* d) { child<QPushButton>(d, "cancelButton")->click(); }, FileInfoChoice::Cancel},
        {"window border", [](FileInfoDialog* d) { d->close(); }, FileInfoChoice::Cancel},
        {"Escape", [](FileInfoDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, FileInfoChoice::Cancel},
        {"Enter on the focused Browse",
         [](FileInfoDialog* d) {
             // Return on a focused button must trigger that button, here Browse, and not some
             // other default.
             child<QPushButton>(d, "browseButton")->setFocus();
             QTest::keyClick(child<QPushButton>(d, "browseButton"), Qt::Key_Return);
         },
         FileInfoChoice::Browse},
    };
    WidgetDialogs dialogs;
    dialogs.setTexts(texts());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler is set up before askFileInfo because that call only returns once the dialog
        // has closed. The handler closes it from inside the modal loop.
        whenModalShown([&c](QWidget* modal) {
            auto* dialog = qobject_cast<FileInfoDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            c.close(dialog);
        });
        EXPECT_EQ(dialogs.askFileInfo({path, true}), c.expected);
    }
    // 0 is QDialog::Rejected, so any dialog that ends rejected reads as Cancel.
    EXPECT_EQ(FileInfoDialog::choiceOf(0), FileInfoChoice::Cancel);
}

TEST_F(FileInformation, TextsFollowTheLanguage)
{
    // The dialog is never shown: its button texts are set from the chosen language at
    // construction.
    FileInfoDialog dialog({makeText("b.txt", "b"), true}, texts(QStringLiteral("русский")));
    EXPECT_EQ(child<QPushButton>(&dialog, "openButton")->text(), "Открыть");
    EXPECT_EQ(child<QPushButton>(&dialog, "propertiesButton")->text(), "Свойства");
    EXPECT_EQ(child<QPushButton>(&dialog, "browseButton")->text(), "Обзор");
    EXPECT_EQ(child<QPushButton>(&dialog, "removeButton")->text(), "Убрать");
    EXPECT_EQ(child<QPushButton>(&dialog, "cancelButton")->text(), "Отмена");
}

} // namespace
