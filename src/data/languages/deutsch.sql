CREATE TABLE IF NOT EXISTS "deutsch" (
	"id"	INTEGER NOT NULL UNIQUE,
	"text"	TEXT NOT NULL,
	PRIMARY KEY("id")
);
INSERT INTO "deutsch" VALUES (1, 'Die App benötigt einige Angaben von Ihnen');
INSERT INTO "deutsch" VALUES (2, 'Vorname');
INSERT INTO "deutsch" VALUES (3, 'Nachname');
INSERT INTO "deutsch" VALUES (4, 'Benutzer-ID');
INSERT INTO "deutsch" VALUES (5, 'Firma');
INSERT INTO "deutsch" VALUES (6, 'E-Mail');
INSERT INTO "deutsch" VALUES (8, 'Erforderliche Eingaben fehlen');
INSERT INTO "deutsch" VALUES (9, 'Datenbank-Anmeldung');
INSERT INTO "deutsch" VALUES (10, 'Anmeldung erstellen');
INSERT INTO "deutsch" VALUES (12, 'Die Passwörter stimmen nicht überein');
INSERT INTO "deutsch" VALUES (21, 'Verschlüsseln');
INSERT INTO "deutsch" VALUES (22, 'Entschlüsseln');
INSERT INTO "deutsch" VALUES (23, 'Kontakte');
INSERT INTO "deutsch" VALUES (24, 'Dateien löschen');
INSERT INTO "deutsch" VALUES (25, 'Einstellungen');
INSERT INTO "deutsch" VALUES (26, 'Abbrechen');
INSERT INTO "deutsch" VALUES (27, 'Entfernen');
INSERT INTO "deutsch" VALUES (29, 'OK');
INSERT INTO "deutsch" VALUES (30, 'Bereit');
INSERT INTO "deutsch" VALUES (31, 'Aufnahme läuft');
INSERT INTO "deutsch" VALUES (32, 'Kein Mikrofon gefunden');
INSERT INTO "deutsch" VALUES (33, 'Aufnahme nicht möglich');
INSERT INTO "deutsch" VALUES (34, 'Die Aufnahme ist beendet');
INSERT INTO "deutsch" VALUES (36, 'Bitte warten');
INSERT INTO "deutsch" VALUES (38, 'Passwort');
INSERT INTO "deutsch" VALUES (41, 'Entschlüsselter Inhalt');
INSERT INTO "deutsch" VALUES (42, 'Kontakte importieren');
INSERT INTO "deutsch" VALUES (43, 'Kontakttyp');
INSERT INTO "deutsch" VALUES (44, 'Person');
INSERT INTO "deutsch" VALUES (45, 'Gruppe/Team');
INSERT INTO "deutsch" VALUES (46, 'DB-Anmeldung ändern');
INSERT INTO "deutsch" VALUES (48, 'Neues Passwort');
INSERT INTO "deutsch" VALUES (50, 'DB exportieren');
INSERT INTO "deutsch" VALUES (51, 'Teilen mit');
INSERT INTO "deutsch" VALUES (52, 'Mit einer anderen Person teilen');
INSERT INTO "deutsch" VALUES (54, 'Sprache');
INSERT INTO "deutsch" VALUES (60, 'Fehler');
INSERT INTO "deutsch" VALUES (62, 'Daten werden entschlüsselt');
INSERT INTO "deutsch" VALUES (64, 'Datei nicht gefunden');
INSERT INTO "deutsch" VALUES (65, 'Vorgang abgebrochen');
INSERT INTO "deutsch" VALUES (66, 'Datei');
INSERT INTO "deutsch" VALUES (68, 'Fehler beim Entschlüsseln');
INSERT INTO "deutsch" VALUES (69, 'Fehler beim Verschlüsseln');
INSERT INTO "deutsch" VALUES (72, 'Fehler: Die Datenbank konnte nicht entschlüsselt werden!');
INSERT INTO "deutsch" VALUES (74, 'Unbekanntes Passwort');
INSERT INTO "deutsch" VALUES (76, 'Unbekannter Absender');
INSERT INTO "deutsch" VALUES (77, 'Kontakt löschen?');
INSERT INTO "deutsch" VALUES (78, 'Löschen');
INSERT INTO "deutsch" VALUES (80, 'Passwort bestätigen');
INSERT INTO "deutsch" VALUES (83, 'Daten erfolgreich importiert');
INSERT INTO "deutsch" VALUES (87, 'Verschlüsselte Dateien');
INSERT INTO "deutsch" VALUES (88, 'Entschlüsselte Dateien');
INSERT INTO "deutsch" VALUES (89, 'Exportierte Kontakte');
INSERT INTO "deutsch" VALUES (90, 'Datenbanksicherungen');
INSERT INTO "deutsch" VALUES (95, 'Datenbank exportieren');
INSERT INTO "deutsch" VALUES (96, 'Neue Datenbank erstellen');
INSERT INTO "deutsch" VALUES (97, 'Warnung: Alle Kontakte werden gelöscht und eine leere Datenbank wird erstellt.');
INSERT INTO "deutsch" VALUES (98, 'Möchten Sie wirklich eine neue Datenbank erstellen?');
INSERT INTO "deutsch" VALUES (99, 'Datenbank wiederherstellen');
INSERT INTO "deutsch" VALUES (103, 'Datenbank sichern');
INSERT INTO "deutsch" VALUES (106, 'Bytes');
INSERT INTO "deutsch" VALUES (107, 'KB');
INSERT INTO "deutsch" VALUES (108, 'MB');
INSERT INTO "deutsch" VALUES (109, 'GB');
INSERT INTO "deutsch" VALUES (110, 'Ja');
INSERT INTO "deutsch" VALUES (111, 'Nein');
INSERT INTO "deutsch" VALUES (114, 'Gruppenpasswort teilen');
INSERT INTO "deutsch" VALUES (115, 'Datenbanksicherung');
INSERT INTO "deutsch" VALUES (118, 'Kontakt');
INSERT INTO "deutsch" VALUES (119, 'Beschreibung');
INSERT INTO "deutsch" VALUES (121, 'Info');
INSERT INTO "deutsch" VALUES (122, 'Verschlüsselungsstandard');
INSERT INTO "deutsch" VALUES (123, 'AES

Der Advanced Encryption Standard (AES) ist eine symmetrische Blockchiffre, die von der US-Regierung zum Schutz von Verschlusssachen ausgewählt wurde.

quorvel 256 verwendet AES-Schlüssel mit 256 Bit.

Für die Verschlüsselung wird folgende Bibliothek verwendet:
OpenSSL (https://www.openssl.org)

');
INSERT INTO "deutsch" VALUES (129, 'App-Updates');
INSERT INTO "deutsch" VALUES (130, 'Da quorvel 256 aus Sicherheitsgründen keine Internetverbindung nutzt, ist eine automatische Aktualisierung nicht möglich.

Bitte suchen Sie daher regelmäßig selbst nach Updates: Klicken Sie hier oder auf „Update“, um die Update-Seite zu öffnen.



');
INSERT INTO "deutsch" VALUES (133, '%d Duplikate gefunden');
INSERT INTO "deutsch" VALUES (134, 'Sollen die Duplikate gelöscht werden?');
INSERT INTO "deutsch" VALUES (135, 'Nach Duplikaten suchen');
INSERT INTO "deutsch" VALUES (136, 'Nur Text verschlüsseln');
INSERT INTO "deutsch" VALUES (137, 'Welches Format soll erstellt werden?');
INSERT INTO "deutsch" VALUES (138, 'Nur-Text');
INSERT INTO "deutsch" VALUES (150, 'Öffnen');
INSERT INTO "deutsch" VALUES (153, 'Stammordner');
INSERT INTO "deutsch" VALUES (154, 'Teilen');
INSERT INTO "deutsch" VALUES (156, 'Wiederherstellen');
INSERT INTO "deutsch" VALUES (161, 'Anwendungseinstellungen');
INSERT INTO "deutsch" VALUES (163, 'Dateizuordnung');
INSERT INTO "deutsch" VALUES (164, 'Verschlüsselte AES-Dateien (*.aes)');
INSERT INTO "deutsch" VALUES (165, 'Verschlüsselte Kontaktlisten (*.pwl)');
INSERT INTO "deutsch" VALUES (166, 'Passwort der Kontaktdatenbank');
INSERT INTO "deutsch" VALUES (167, 'Dateien speichern in');
INSERT INTO "deutsch" VALUES (169, 'Warnung');
INSERT INTO "deutsch" VALUES (172, 'Das Passwort wurde erfolgreich geändert');
INSERT INTO "deutsch" VALUES (173, 'Benutzereinstellungen');
INSERT INTO "deutsch" VALUES (179, 'Lokale Installation');
INSERT INTO "deutsch" VALUES (180, 'Portable Installation');
INSERT INTO "deutsch" VALUES (182, 'Dateien');
INSERT INTO "deutsch" VALUES (183, 'Empfangene verschlüsselte Dateien');
INSERT INTO "deutsch" VALUES (184, 'Neues Passwort generieren');
INSERT INTO "deutsch" VALUES (185, 'Bearbeiten');
INSERT INTO "deutsch" VALUES (187, 'Extras');
INSERT INTO "deutsch" VALUES (188, 'Text');
INSERT INTO "deutsch" VALUES (189, 'alles leeren');
INSERT INTO "deutsch" VALUES (190, 'Verschlüsselter Inhalt');
INSERT INTO "deutsch" VALUES (191, 'Im Explorer anzeigen');
INSERT INTO "deutsch" VALUES (192, 'Neuer Kontakt');
INSERT INTO "deutsch" VALUES (193, 'Durchsuchen');
INSERT INTO "deutsch" VALUES (194, 'USB-Klon erstellen');
INSERT INTO "deutsch" VALUES (195, 'USB-Laufwerk auswählen');
INSERT INTO "deutsch" VALUES (196, 'Kontakte kopieren');
INSERT INTO "deutsch" VALUES (197, 'Alle von quorvel 256 erstellten Dateien kopieren');
INSERT INTO "deutsch" VALUES (198, 'Datenbank nicht gefunden');
INSERT INTO "deutsch" VALUES (199, 'Kopieren');
INSERT INTO "deutsch" VALUES (200, 'Eigenschaften');
INSERT INTO "deutsch" VALUES (201, 'Audio aufnehmen');
INSERT INTO "deutsch" VALUES (203, 'Anzeigen');
INSERT INTO "deutsch" VALUES (206, 'Mitglieder der Gruppe');
INSERT INTO "deutsch" VALUES (207, 'Benutzerpasswort teilen');
INSERT INTO "deutsch" VALUES (208, 'Der Export wurde erfolgreich abgeschlossen.');
INSERT INTO "deutsch" VALUES (209, 'Exportfehler');
INSERT INTO "deutsch" VALUES (210, 'Der Vorgang wurde erfolgreich abgeschlossen.');
INSERT INTO "deutsch" VALUES (211, 'Der Vorgang konnte nicht abgeschlossen werden.');
INSERT INTO "deutsch" VALUES (213, 'Dokumente');
INSERT INTO "deutsch" VALUES (217, 'Firmen-DB löschen');
INSERT INTO "deutsch" VALUES (226, 'Dokumentpfad ändern');
INSERT INTO "deutsch" VALUES (227, 'Auf PC klonen');
INSERT INTO "deutsch" VALUES (228, 'Dateiablage');
INSERT INTO "deutsch" VALUES (231, 'Benutzerkonto');
INSERT INTO "deutsch" VALUES (239, 'Möchten Sie die Firmendatenbank wirklich löschen?');
INSERT INTO "deutsch" VALUES (240, 'Update');
INSERT INTO "deutsch" VALUES (242, 'Die Firmendatenbank konnte nicht geladen werden.');
INSERT INTO "deutsch" VALUES (243, 'Die fehlerhafte Datenbank wird gelöscht.');
INSERT INTO "deutsch" VALUES (244, 'Entschlüsselte Dateien sicher löschen');
INSERT INTO "deutsch" VALUES (245, 'Entschlüsselte Dateien beim Beenden des Programms löschen');
INSERT INTO "deutsch" VALUES (246, 'Entschlüsselte Dateien beim Programmstart löschen');
INSERT INTO "deutsch" VALUES (247, 'Alle Dateien wurden gelöscht');
INSERT INTO "deutsch" VALUES (248, 'Nicht alle Dateien konnten gelöscht werden');
INSERT INTO "deutsch" VALUES (249, 'Möchten Sie wirklich alle entschlüsselten Dateien löschen?');
INSERT INTO "deutsch" VALUES (250, 'Die entschlüsselten Dateien werden gelöscht ...');
INSERT INTO "deutsch" VALUES (251, 'Version');
INSERT INTO "deutsch" VALUES (300, 'Audio');
INSERT INTO "deutsch" VALUES (301, 'Eine Ver- oder Entschlüsselung läuft noch. Bitte warten Sie, bis sie beendet ist.');
INSERT INTO "deutsch" VALUES (302, 'Der Ordner kann nicht angelegt oder beschrieben werden:');
INSERT INTO "deutsch" VALUES (303, 'Auf dem Datenträger ist nicht genug Platz frei für:');
INSERT INTO "deutsch" VALUES (304, 'Das Paket ist beschädigt oder unvollständig.');
INSERT INTO "deutsch" VALUES (305, 'von');
INSERT INTO "deutsch" VALUES (390, 'Aufnahme beenden');
INSERT INTO "deutsch" VALUES (400, 'Geprüft: seit dem Verpacken unverändert');
INSERT INTO "deutsch" VALUES (401, 'Nicht geprüft: ohne Siegel (von einem älteren Programm oder mit ausgeschaltetem Siegel erstellt)');
INSERT INTO "deutsch" VALUES (402, 'Das Paket wurde nach dem Verpacken verändert oder beschädigt.');
INSERT INTO "deutsch" VALUES (403, 'Abgelehnt: ohne Siegel, und Pakete ohne Siegel werden nicht angenommen.');
INSERT INTO "deutsch" VALUES (404, 'Neue Pakete und Texte versiegeln');
INSERT INTO "deutsch" VALUES (405, 'Nur versiegelte Pakete und Texte annehmen');
INSERT INTO "deutsch" VALUES (406, 'Siegel');
INSERT INTO "deutsch" VALUES (420, 'Keine Kontaktdatei: Es wurde nichts importiert und nichts geändert.');
INSERT INTO "deutsch" VALUES (421, 'Der Dokumentenordner kann nicht verwendet werden, daher wird das Programm beendet. Schließen Sie das Laufwerk an, auf dem er liegt, oder korrigieren Sie den Eintrag Root der Einstellungsdatei und starten Sie erneut.');
INSERT INTO "deutsch" VALUES (460, 'Öffnerseite speichern');
INSERT INTO "deutsch" VALUES (461, 'Die Öffnerseite wurde gespeichert. Geben Sie sie einem Kontakt, der das Programm nicht installiert hat: Sie öffnet und erstellt Pakete und Texte in jedem aktuellen Browser, ohne Netzwerk.');
INSERT INTO "deutsch" VALUES (462, 'Öffnerseite: eine einzelne Webseite, die Pakete und Texte ohne das Programm im Browser öffnet und erstellt, auch offline. Speichern Sie sie auf der Ergebnisseite oder beim Teilen von Kontakten.');
