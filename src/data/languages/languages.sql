CREATE TABLE IF NOT EXISTS "languages" (
	"id"	INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE,
	"Language"	TEXT NOT NULL UNIQUE
);
INSERT INTO "languages" VALUES (1, 'deutsch');
INSERT INTO "languages" VALUES (2, 'english');
INSERT INTO "languages" VALUES (3, 'italiano');
INSERT INTO "languages" VALUES (4, 'русский');
INSERT INTO "languages" VALUES (5, 'español');
