#include "settings/SettingsTexts.h"

#include <array>

namespace quorvel::ui {
namespace {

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
    {"Only the program file is copied. The computer that starts the copy needs Qt 6, SQLCipher and OpenSSL 3 "
     "installed. A program folder made with scripts/bundle.sh is copied whole and runs without them.",
     "Nur die Programmdatei wird kopiert. Der Computer, der die Kopie startet, braucht Qt 6, SQLCipher und "
     "OpenSSL 3. Ein mit scripts/bundle.sh erstellter Programmordner wird ganz kopiert und läuft ohne sie.",
     "Viene copiato solo il file del programma. Il computer che avvia la copia ha bisogno di Qt 6, SQLCipher e "
     "OpenSSL 3. Una cartella del programma creata con scripts/bundle.sh viene copiata per intero e funziona senza.",
     "Копируется только файл программы. Компьютеру, который запускает копию, нужны Qt 6, SQLCipher и OpenSSL 3. "
     "Папка программы, созданная scripts/bundle.sh, копируется целиком и работает без них.",
     "Solo se copia el archivo del programa. El equipo que inicie la copia necesita Qt 6, SQLCipher y OpenSSL 3. "
     "Una carpeta de programa creada con scripts/bundle.sh se copia entera y funciona sin ellos."},
    {"The copy is complete:", "Die Kopie ist fertig:", "La copia è completa:", "Копирование завершено:",
     "La copia está completa:"},
    {"Copying ...", "Kopiere ...", "Copia in corso ...", "Копирование ...", "Copiando ..."},
}};

} // namespace

QString settingsMessage(SettingsText text, const QString& language)
{
    const Wording& wording = kWordings.at(static_cast<std::size_t>(text));
    const char* chosen = wording.english;
    if (language == QLatin1String("deutsch"))
        chosen = wording.deutsch;
    else if (language == QLatin1String("italiano"))
        chosen = wording.italiano;
    else if (language == QStringLiteral("русский"))
        chosen = wording.russian;
    else if (language == QStringLiteral("español"))
        chosen = wording.spanish;
    return QString::fromUtf8(chosen);
}

} // namespace quorvel::ui
