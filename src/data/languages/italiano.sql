CREATE TABLE IF NOT EXISTS "italiano" (
	"id"	INTEGER NOT NULL UNIQUE,
	"text"	TEXT NOT NULL,
	PRIMARY KEY("id")
);
INSERT INTO "italiano" VALUES (1, 'L''app ha bisogno di alcune informazioni da te');
INSERT INTO "italiano" VALUES (2, 'Nome');
INSERT INTO "italiano" VALUES (3, 'Cognome');
INSERT INTO "italiano" VALUES (4, 'ID utente');
INSERT INTO "italiano" VALUES (5, 'Azienda');
INSERT INTO "italiano" VALUES (6, 'E-mail');
INSERT INTO "italiano" VALUES (8, 'Mancano dati obbligatori');
INSERT INTO "italiano" VALUES (9, 'Accesso al database');
INSERT INTO "italiano" VALUES (10, 'Crea il tuo accesso');
INSERT INTO "italiano" VALUES (12, 'Le password non corrispondono');
INSERT INTO "italiano" VALUES (21, 'Crittografa');
INSERT INTO "italiano" VALUES (22, 'Decrittografa');
INSERT INTO "italiano" VALUES (23, 'Contatti');
INSERT INTO "italiano" VALUES (24, 'Elimina file');
INSERT INTO "italiano" VALUES (25, 'Impostazioni');
INSERT INTO "italiano" VALUES (26, 'Annulla');
INSERT INTO "italiano" VALUES (27, 'Rimuovi');
INSERT INTO "italiano" VALUES (29, 'OK');
INSERT INTO "italiano" VALUES (30, 'Pronto');
INSERT INTO "italiano" VALUES (31, 'Registrazione in corso');
INSERT INTO "italiano" VALUES (32, 'Nessun microfono rilevato');
INSERT INTO "italiano" VALUES (33, 'Impossibile registrare');
INSERT INTO "italiano" VALUES (34, 'La registrazione è terminata');
INSERT INTO "italiano" VALUES (36, 'Attendere');
INSERT INTO "italiano" VALUES (38, 'Password');
INSERT INTO "italiano" VALUES (41, 'Contenuto decrittografato');
INSERT INTO "italiano" VALUES (42, 'Importa contatti');
INSERT INTO "italiano" VALUES (43, 'Tipo di contatto');
INSERT INTO "italiano" VALUES (44, 'Persona');
INSERT INTO "italiano" VALUES (45, 'Gruppo/Team');
INSERT INTO "italiano" VALUES (46, 'Cambia accesso al DB');
INSERT INTO "italiano" VALUES (48, 'Nuova password');
INSERT INTO "italiano" VALUES (50, 'Esporta DB');
INSERT INTO "italiano" VALUES (51, 'Condividi con');
INSERT INTO "italiano" VALUES (52, 'Condividi con un''altra persona');
INSERT INTO "italiano" VALUES (54, 'Lingua');
INSERT INTO "italiano" VALUES (60, 'Errore');
INSERT INTO "italiano" VALUES (62, 'Decrittografia dei dati in corso');
INSERT INTO "italiano" VALUES (64, 'File non trovato');
INSERT INTO "italiano" VALUES (65, 'Operazione annullata');
INSERT INTO "italiano" VALUES (66, 'File');
INSERT INTO "italiano" VALUES (68, 'Si è verificato un errore durante la decrittografia');
INSERT INTO "italiano" VALUES (69, 'Si è verificato un errore durante la crittografia');
INSERT INTO "italiano" VALUES (72, 'Errore: impossibile decrittografare il database!');
INSERT INTO "italiano" VALUES (74, 'Password sconosciuta');
INSERT INTO "italiano" VALUES (76, 'Mittente sconosciuto');
INSERT INTO "italiano" VALUES (77, 'Eliminare il contatto?');
INSERT INTO "italiano" VALUES (78, 'Elimina');
INSERT INTO "italiano" VALUES (80, 'Conferma password');
INSERT INTO "italiano" VALUES (83, 'Dati importati correttamente');
INSERT INTO "italiano" VALUES (87, 'File crittografati');
INSERT INTO "italiano" VALUES (88, 'File decrittografati');
INSERT INTO "italiano" VALUES (89, 'Contatti esportati');
INSERT INTO "italiano" VALUES (90, 'File di backup del database');
INSERT INTO "italiano" VALUES (95, 'Esporta database');
INSERT INTO "italiano" VALUES (96, 'Crea nuovo database');
INSERT INTO "italiano" VALUES (97, 'Attenzione: tutti i contatti verranno eliminati e verrà creato un database vuoto.');
INSERT INTO "italiano" VALUES (98, 'Vuoi davvero creare un nuovo database?');
INSERT INTO "italiano" VALUES (99, 'Ripristina database');
INSERT INTO "italiano" VALUES (103, 'Esegui backup del database');
INSERT INTO "italiano" VALUES (106, 'byte');
INSERT INTO "italiano" VALUES (107, 'KB');
INSERT INTO "italiano" VALUES (108, 'MB');
INSERT INTO "italiano" VALUES (109, 'GB');
INSERT INTO "italiano" VALUES (110, 'Sì');
INSERT INTO "italiano" VALUES (111, 'No');
INSERT INTO "italiano" VALUES (114, 'Condividi password del gruppo');
INSERT INTO "italiano" VALUES (115, 'Backup del database');
INSERT INTO "italiano" VALUES (118, 'Contatto');
INSERT INTO "italiano" VALUES (119, 'Descrizione');
INSERT INTO "italiano" VALUES (121, 'Informazioni');
INSERT INTO "italiano" VALUES (122, 'Standard di crittografia');
INSERT INTO "italiano" VALUES (123, 'AES

L''Advanced Encryption Standard (AES) è un cifrario a blocchi simmetrico scelto dal governo degli Stati Uniti per proteggere le informazioni classificate.

quorvel 256 utilizza chiavi di crittografia AES a 256 bit.

Per la crittografia viene utilizzata la seguente libreria:
OpenSSL (https://www.openssl.org)

');
INSERT INTO "italiano" VALUES (129, 'Aggiornamenti dell''app');
INSERT INTO "italiano" VALUES (130, 'Poiché per motivi di sicurezza quorvel 256 non utilizza una connessione Internet, non è possibile un aggiornamento automatico.

Controlla quindi regolarmente e manualmente la disponibilità di aggiornamenti: fai clic qui o su «Aggiorna» per aprire la pagina degli aggiornamenti.



');
INSERT INTO "italiano" VALUES (133, 'Trovati %d duplicati');
INSERT INTO "italiano" VALUES (134, 'Eliminare i duplicati?');
INSERT INTO "italiano" VALUES (135, 'Cerca duplicati');
INSERT INTO "italiano" VALUES (136, 'Crittografa solo testo');
INSERT INTO "italiano" VALUES (137, 'Quale formato vuoi creare?');
INSERT INTO "italiano" VALUES (138, 'Testo normale');
INSERT INTO "italiano" VALUES (150, 'Apri');
INSERT INTO "italiano" VALUES (153, 'Cartella principale');
INSERT INTO "italiano" VALUES (154, 'Condividi');
INSERT INTO "italiano" VALUES (156, 'Ripristina');
INSERT INTO "italiano" VALUES (161, 'Impostazioni dell''applicazione');
INSERT INTO "italiano" VALUES (163, 'Associazione file');
INSERT INTO "italiano" VALUES (164, 'File AES crittografati (*.aes)');
INSERT INTO "italiano" VALUES (165, 'Elenchi di contatti crittografati (*.pwl)');
INSERT INTO "italiano" VALUES (166, 'Password del database dei contatti');
INSERT INTO "italiano" VALUES (167, 'Salva i file in');
INSERT INTO "italiano" VALUES (169, 'Avviso');
INSERT INTO "italiano" VALUES (172, 'La password è stata modificata correttamente');
INSERT INTO "italiano" VALUES (173, 'Impostazioni utente');
INSERT INTO "italiano" VALUES (179, 'Installazione locale');
INSERT INTO "italiano" VALUES (180, 'Installazione portatile');
INSERT INTO "italiano" VALUES (182, 'File');
INSERT INTO "italiano" VALUES (183, 'File crittografati ricevuti');
INSERT INTO "italiano" VALUES (184, 'Genera nuova password');
INSERT INTO "italiano" VALUES (185, 'Modifica');
INSERT INTO "italiano" VALUES (187, 'Strumenti');
INSERT INTO "italiano" VALUES (188, 'Testo');
INSERT INTO "italiano" VALUES (189, 'cancella tutto');
INSERT INTO "italiano" VALUES (190, 'Contenuto crittografato');
INSERT INTO "italiano" VALUES (191, 'Mostra in Esplora risorse');
INSERT INTO "italiano" VALUES (192, 'Nuovo contatto');
INSERT INTO "italiano" VALUES (193, 'Sfoglia');
INSERT INTO "italiano" VALUES (194, 'Crea clone USB');
INSERT INTO "italiano" VALUES (195, 'Seleziona unità USB');
INSERT INTO "italiano" VALUES (196, 'Copia contatti');
INSERT INTO "italiano" VALUES (197, 'Copia tutti i file creati da quorvel 256');
INSERT INTO "italiano" VALUES (198, 'Database non trovato');
INSERT INTO "italiano" VALUES (199, 'Copia');
INSERT INTO "italiano" VALUES (200, 'Proprietà');
INSERT INTO "italiano" VALUES (201, 'Registra audio');
INSERT INTO "italiano" VALUES (203, 'Mostra');
INSERT INTO "italiano" VALUES (206, 'Membri del gruppo');
INSERT INTO "italiano" VALUES (207, 'Condividi password utente');
INSERT INTO "italiano" VALUES (208, 'L''esportazione è stata completata correttamente.');
INSERT INTO "italiano" VALUES (209, 'Errore di esportazione');
INSERT INTO "italiano" VALUES (210, 'L''operazione è stata completata correttamente.');
INSERT INTO "italiano" VALUES (211, 'Impossibile completare l''operazione.');
INSERT INTO "italiano" VALUES (213, 'Documenti');
INSERT INTO "italiano" VALUES (217, 'Elimina DB aziendale');
INSERT INTO "italiano" VALUES (226, 'Cambia percorso documenti');
INSERT INTO "italiano" VALUES (227, 'Clona su PC');
INSERT INTO "italiano" VALUES (228, 'Archiviazione file');
INSERT INTO "italiano" VALUES (231, 'Account utente');
INSERT INTO "italiano" VALUES (239, 'Vuoi davvero eliminare il database aziendale?');
INSERT INTO "italiano" VALUES (240, 'Aggiorna');
INSERT INTO "italiano" VALUES (242, 'Impossibile caricare il database aziendale.');
INSERT INTO "italiano" VALUES (243, 'Il database non valido verrà eliminato.');
INSERT INTO "italiano" VALUES (244, 'Elimina in modo sicuro i file decrittografati');
INSERT INTO "italiano" VALUES (245, 'Elimina i file decrittografati alla chiusura del programma');
INSERT INTO "italiano" VALUES (246, 'Elimina i file decrittografati all''avvio del programma');
INSERT INTO "italiano" VALUES (247, 'Tutti i file sono stati eliminati');
INSERT INTO "italiano" VALUES (248, 'Non è stato possibile eliminare tutti i file');
INSERT INTO "italiano" VALUES (249, 'Vuoi davvero eliminare tutti i file decrittografati?');
INSERT INTO "italiano" VALUES (250, 'Eliminazione dei file decrittografati in corso ...');
INSERT INTO "italiano" VALUES (251, 'Versione');
INSERT INTO "italiano" VALUES (300, 'Audio');
INSERT INTO "italiano" VALUES (301, 'Una crittografia o decrittografia è ancora in corso. Attendere che sia terminata.');
INSERT INTO "italiano" VALUES (302, 'Impossibile creare la cartella o scrivervi:');
INSERT INTO "italiano" VALUES (303, 'Spazio libero su disco insufficiente per:');
INSERT INTO "italiano" VALUES (304, 'Il pacchetto è danneggiato o incompleto.');
INSERT INTO "italiano" VALUES (305, 'di');
INSERT INTO "italiano" VALUES (390, 'Interrompi la registrazione');
INSERT INTO "italiano" VALUES (400, 'Verificato: invariato da quando è stato creato');
INSERT INTO "italiano" VALUES (401, 'Non verificato: non ha un sigillo (creato da un programma più vecchio o con il sigillo disattivato)');
INSERT INTO "italiano" VALUES (402, 'Il pacchetto è stato modificato o danneggiato dopo la creazione.');
INSERT INTO "italiano" VALUES (403, 'Rifiutato: non ha un sigillo e i pacchetti senza sigillo non sono accettati.');
INSERT INTO "italiano" VALUES (404, 'Sigilla i nuovi pacchetti e testi');
INSERT INTO "italiano" VALUES (405, 'Accetta solo pacchetti e testi sigillati');
INSERT INTO "italiano" VALUES (406, 'Sigillo');
INSERT INTO "italiano" VALUES (420, 'Non è un file di contatti: non è stato importato né modificato nulla.');
INSERT INTO "italiano" VALUES (421, 'La cartella dei documenti non può essere usata, quindi il programma termina. Collegare l''unità su cui si trova o correggere la voce Root del file delle impostazioni e riavviare.');
INSERT INTO "italiano" VALUES (460, 'Salva la pagina di apertura');
INSERT INTO "italiano" VALUES (461, 'La pagina di apertura è stata salvata. Consegnala a un contatto che non ha installato il programma: apre e crea pacchetti e testi in qualsiasi browser recente, senza rete.');
INSERT INTO "italiano" VALUES (462, 'Pagina di apertura: una sola pagina web che apre e crea pacchetti e testi nel browser senza il programma, anche offline. Salvala dalla pagina dei risultati o dalla condivisione dei contatti.');
