/*
 * Supplies the settings screen's own messages in five languages and the locale that matches a
 * language name stored in the settings. settingsMessage uses the SettingsText value as an index
 * into kWordings, so the array order must follow the enum and hold one entry for each value. Both
 * functions compare the name exactly, so an unknown, empty or differently cased name falls back to
 * English, and languageLocale then to a British English locale.
 */
#include "settings/SettingsTexts.h"

#include <array>

namespace quorvel::ui {
namespace {

// One message in each language; settingsMessage picks a field by comparing the language name
// against the same four names languageLocale tests.
struct Wording
{
    const char* english;
    const char* deutsch;
    const char* italiano;
    const char* russian;
    const char* spanish;
};

// In the order of SettingsText.
constexpr std::array<Wording, 6> kWordings {{
    {"The file types are registered for you only: registering them for every user of this computer needs "
     "administrator rights, which were not granted.",
     "Die Dateitypen sind nur für Sie registriert: Die Registrierung für alle Benutzer dieses Computers braucht "
     "Administratorrechte, die nicht erteilt wurden.",
     "I tipi di file sono registrati solo per te: registrarli per tutti gli utenti di questo computer richiede "
     "diritti di amministratore, che non sono stati concessi.",
     "Типы файлов зарегистрированы только для вас: для регистрации для всех пользователей этого компьютера нужны "
     "права администратора, которые не были предоставлены.",
     "Los tipos de archivo están registrados solo para usted: registrarlos para todos los usuarios de este equipo "
     "requiere derechos de administrador, que no se concedieron."},
    {"The file types are removed for you only: removing them for every user of this computer needs administrator "
     "rights, which were not granted.",
     "Die Dateitypen sind nur für Sie entfernt: Das Entfernen für alle Benutzer dieses Computers braucht "
     "Administratorrechte, die nicht erteilt wurden.",
     "I tipi di file sono rimossi solo per te: rimuoverli per tutti gli utenti di questo computer richiede diritti di "
     "amministratore, che non sono stati concessi.",
     "Типы файлов удалены только для вас: для удаления для всех пользователей этого компьютера нужны права "
     "администратора, которые не были предоставлены.",
     "Los tipos de archivo se han quitado solo para usted: quitarlos para todos los usuarios de este equipo requiere "
     "derechos de administrador, que no se concedieron."},
    {"The file types could not be registered completely:",
     "Die Dateitypen konnten nicht vollständig registriert werden:",
     "Non è stato possibile registrare completamente i tipi di file:",
     "Не удалось полностью зарегистрировать типы файлов:",
     "No se pudieron registrar completamente los tipos de archivo:"},
    {"Only the program file is copied, without the libraries it needs: the copy starts only on computers where "
     "quorvel 256 is installed.",
     "Nur die Programmdatei wird kopiert, ohne die Bibliotheken, die sie braucht: Die Kopie startet nur auf "
     "Computern, auf denen quorvel 256 installiert ist.",
     "Viene copiato solo il file del programma, senza le librerie di cui ha bisogno: la copia si avvia solo sui "
     "computer su cui è installato quorvel 256.",
     "Копируется только файл программы, без нужных ему библиотек: копия запустится только на компьютерах, где "
     "установлен quorvel 256.",
     "Solo se copia el archivo del programa, sin las bibliotecas que necesita: la copia solo se inicia en los equipos "
     "donde está instalado quorvel 256."},
    {"The copy is complete:", "Die Kopie ist fertig:", "La copia è completa:", "Копирование завершено:",
     "La copia está completa:"},
    {"Copying ...", "Kopiere ...", "Copia in corso ...", "Копирование ...", "Copiando ..."},
}};

} // namespace

// The names tested here must match those in settingsMessage, or a language would get its texts but
// the English locale (or the reverse).
QLocale languageLocale(const QString& language)
{
    if (language == QLatin1String("deutsch"))
        return QLocale(QLocale::German, QLocale::Germany);
    if (language == QLatin1String("italiano"))
        return QLocale(QLocale::Italian, QLocale::Italy);
    // Names with characters beyond ASCII are built with QStringLiteral, which takes the UTF-8
    // source as it is; a QLatin1String would read those bytes as Latin-1 and never match.
    if (language == QStringLiteral("русский"))
        return QLocale(QLocale::Russian, QLocale::Russia);
    if (language == QStringLiteral("español"))
        return QLocale(QLocale::Spanish, QLocale::Spain);
    // Any other name, including "english" or an empty one, gets the United Kingdom locale, which
    // writes the day before the month.
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QString settingsMessage(SettingsText text, const QString& language)
{
    // The enum value becomes the index: CopyFinished is the fifth enumerator, so index 4 selects
    // "The copy is complete:". at() throws std::out_of_range for an index beyond the six entries.
    const Wording& wording = kWordings.at(static_cast<std::size_t>(text));
    // English stays chosen when no name below matches, so an empty or unrecognised language gives
    // the English text.
    const char* chosen = wording.english;
    if (language == QLatin1String("deutsch"))
        chosen = wording.deutsch;
    else if (language == QLatin1String("italiano"))
        chosen = wording.italiano;
    else if (language == QStringLiteral("русский"))
        chosen = wording.russian;
    else if (language == QStringLiteral("español"))
        chosen = wording.spanish;
    // The literals are UTF-8 in the source, so fromUtf8 decodes the Cyrillic and accented letters
    // correctly.
    return QString::fromUtf8(chosen);
}

} // namespace quorvel::ui
