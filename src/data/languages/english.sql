CREATE TABLE IF NOT EXISTS "english" (
	"id"	INTEGER NOT NULL UNIQUE,
	"text"	TEXT NOT NULL,
	PRIMARY KEY("id")
);
INSERT INTO "english" VALUES (1, 'The App needs some information from you');
INSERT INTO "english" VALUES (2, 'Firstname');
INSERT INTO "english" VALUES (3, 'Lastname');
INSERT INTO "english" VALUES (4, 'User ID');
INSERT INTO "english" VALUES (5, 'Company');
INSERT INTO "english" VALUES (6, 'Email');
INSERT INTO "english" VALUES (8, 'Required inputs are missing');
INSERT INTO "english" VALUES (9, 'Database login');
INSERT INTO "english" VALUES (10, 'Create your login');
INSERT INTO "english" VALUES (12, 'Passwords do not match');
INSERT INTO "english" VALUES (21, 'Encrypt');
INSERT INTO "english" VALUES (22, 'Decrypt');
INSERT INTO "english" VALUES (23, 'Contacts');
INSERT INTO "english" VALUES (24, 'Delete files');
INSERT INTO "english" VALUES (25, 'Settings');
INSERT INTO "english" VALUES (26, 'Cancel');
INSERT INTO "english" VALUES (27, 'Remove');
INSERT INTO "english" VALUES (29, 'OK');
INSERT INTO "english" VALUES (30, 'Ready');
INSERT INTO "english" VALUES (31, 'Recording in progress');
INSERT INTO "english" VALUES (32, 'No microphone detected');
INSERT INTO "english" VALUES (33, 'Recording is not possible');
INSERT INTO "english" VALUES (34, 'The recording is finished');
INSERT INTO "english" VALUES (36, 'Please wait');
INSERT INTO "english" VALUES (38, 'Password');
INSERT INTO "english" VALUES (41, 'Decrypted content');
INSERT INTO "english" VALUES (42, 'Import contacts');
INSERT INTO "english" VALUES (43, 'Contact type');
INSERT INTO "english" VALUES (44, 'Person');
INSERT INTO "english" VALUES (45, 'Group/Team');
INSERT INTO "english" VALUES (46, 'Change DB Login');
INSERT INTO "english" VALUES (48, 'New password');
INSERT INTO "english" VALUES (50, 'Export DB');
INSERT INTO "english" VALUES (51, 'Share with');
INSERT INTO "english" VALUES (52, 'Share with an other person');
INSERT INTO "english" VALUES (54, 'Language');
INSERT INTO "english" VALUES (60, 'Error');
INSERT INTO "english" VALUES (62, 'decrypt data');
INSERT INTO "english" VALUES (64, 'File not fond');
INSERT INTO "english" VALUES (65, 'Process aborted');
INSERT INTO "english" VALUES (66, 'File');
INSERT INTO "english" VALUES (68, 'Error occurred during decryption');
INSERT INTO "english" VALUES (69, 'Error occurred during encryption');
INSERT INTO "english" VALUES (72, 'Error, database could not be decrypted!');
INSERT INTO "english" VALUES (74, 'Unknown password');
INSERT INTO "english" VALUES (76, 'Unknown sender');
INSERT INTO "english" VALUES (77, 'Delete contact?');
INSERT INTO "english" VALUES (78, 'Delete');
INSERT INTO "english" VALUES (80, 'Password confirmation');
INSERT INTO "english" VALUES (83, 'Data successfully imported');
INSERT INTO "english" VALUES (87, 'Encrypted files');
INSERT INTO "english" VALUES (88, 'Decrypted files');
INSERT INTO "english" VALUES (89, 'Exported contacts');
INSERT INTO "english" VALUES (90, 'Database backup files');
INSERT INTO "english" VALUES (95, 'Export Database');
INSERT INTO "english" VALUES (96, 'Create new Database');
INSERT INTO "english" VALUES (97, 'Warning: All contacts are deleted and an empty database is created.');
INSERT INTO "english" VALUES (98, 'Do you really want to create a new database?');
INSERT INTO "english" VALUES (99, 'Restore Database');
INSERT INTO "english" VALUES (103, 'Backup Database');
INSERT INTO "english" VALUES (106, 'Bytes');
INSERT INTO "english" VALUES (107, 'KB');
INSERT INTO "english" VALUES (108, 'MB');
INSERT INTO "english" VALUES (109, 'GB');
INSERT INTO "english" VALUES (110, 'Yes');
INSERT INTO "english" VALUES (111, 'No');
INSERT INTO "english" VALUES (114, 'Share password from group');
INSERT INTO "english" VALUES (115, 'Database Backup');
INSERT INTO "english" VALUES (118, 'Contact');
INSERT INTO "english" VALUES (119, 'Description');
INSERT INTO "english" VALUES (121, 'About');
INSERT INTO "english" VALUES (122, 'Encryption Standard');
INSERT INTO "english" VALUES (123, 'AES

The Advanced Encryption Standard, or AES, is a symmetric block cipher chosen by the U.S. government to protect classified information.

quorvel 256 use AES 256Bit encryption keys.

For encryption the following library is used:
OpenSSL (https://www.openssl.org)

');
INSERT INTO "english" VALUES (129, 'App updates');
INSERT INTO "english" VALUES (130, 'Since quorvel 256 does not use an internet connection for security reasons, an automatic update process is not possible.

Therefore, please check for updates manually on a regular basis: click here or on “Update” to open the update page.



');
INSERT INTO "english" VALUES (133, '%d duplicates found');
INSERT INTO "english" VALUES (134, 'Should the duplicates be deleted?');
INSERT INTO "english" VALUES (135, 'Search for duplicates');
INSERT INTO "english" VALUES (136, 'Encrypt text only');
INSERT INTO "english" VALUES (137, 'Which format should be created?');
INSERT INTO "english" VALUES (138, 'Plain text');
INSERT INTO "english" VALUES (150, 'Open');
INSERT INTO "english" VALUES (153, 'Root');
INSERT INTO "english" VALUES (154, 'Share');
INSERT INTO "english" VALUES (156, 'Restore');
INSERT INTO "english" VALUES (161, 'Application settings');
INSERT INTO "english" VALUES (163, 'File association');
INSERT INTO "english" VALUES (164, 'Encrypted AES files (*.aes)');
INSERT INTO "english" VALUES (165, 'Encrypted contact lists (*.pwl)');
INSERT INTO "english" VALUES (166, 'Password contact database');
INSERT INTO "english" VALUES (167, 'Save files in');
INSERT INTO "english" VALUES (169, 'Warning');
INSERT INTO "english" VALUES (172, 'The password was changed successfully');
INSERT INTO "english" VALUES (173, 'User settings');
INSERT INTO "english" VALUES (179, 'Local installation');
INSERT INTO "english" VALUES (180, 'Portable installation');
INSERT INTO "english" VALUES (182, 'Files');
INSERT INTO "english" VALUES (183, 'Received encrypted files');
INSERT INTO "english" VALUES (184, 'Generate new password');
INSERT INTO "english" VALUES (185, 'Edit');
INSERT INTO "english" VALUES (187, 'Tools');
INSERT INTO "english" VALUES (188, 'Text');
INSERT INTO "english" VALUES (189, 'clear all');
INSERT INTO "english" VALUES (190, 'Encrypted content');
INSERT INTO "english" VALUES (191, 'Show in explorer');
INSERT INTO "english" VALUES (192, 'New contact');
INSERT INTO "english" VALUES (193, 'Browse');
INSERT INTO "english" VALUES (194, 'Create USB clone');
INSERT INTO "english" VALUES (195, 'Select USB drive');
INSERT INTO "english" VALUES (196, 'Copy contacts');
INSERT INTO "english" VALUES (197, 'Copy all files created by quorvel 256');
INSERT INTO "english" VALUES (198, 'Database not found');
INSERT INTO "english" VALUES (199, 'Copy');
INSERT INTO "english" VALUES (200, 'Properties');
INSERT INTO "english" VALUES (201, 'Record audio');
INSERT INTO "english" VALUES (203, 'Show');
INSERT INTO "english" VALUES (206, 'Members of the group');
INSERT INTO "english" VALUES (207, 'Share user password');
INSERT INTO "english" VALUES (208, 'The export was successfully completed.');
INSERT INTO "english" VALUES (209, 'Export error');
INSERT INTO "english" VALUES (210, 'The process has been completed successfully.');
INSERT INTO "english" VALUES (211, 'The process could not be completed.');
INSERT INTO "english" VALUES (213, 'Document');
INSERT INTO "english" VALUES (217, 'Delete company DB');
INSERT INTO "english" VALUES (226, 'Change document path');
INSERT INTO "english" VALUES (227, 'Clone to PC');
INSERT INTO "english" VALUES (228, 'File storage');
INSERT INTO "english" VALUES (231, 'User account');
INSERT INTO "english" VALUES (239, 'Do you really want to delete the company database?');
INSERT INTO "english" VALUES (240, 'Update');
INSERT INTO "english" VALUES (242, 'The company database could not be loaded.');
INSERT INTO "english" VALUES (243, 'The incorrect database is deleted.');
INSERT INTO "english" VALUES (244, 'Securely delete decrypted files');
INSERT INTO "english" VALUES (245, 'Delete decrypted files at the end of the program');
INSERT INTO "english" VALUES (246, 'Delete decrypted files at program start');
INSERT INTO "english" VALUES (247, 'All files were deleted');
INSERT INTO "english" VALUES (248, 'Not all files could be deleted');
INSERT INTO "english" VALUES (249, 'Do you really want to delete all decrypted files?');
INSERT INTO "english" VALUES (250, 'The decrypted files are deleted ...');
INSERT INTO "english" VALUES (251, 'Version');
INSERT INTO "english" VALUES (300, 'Audio');
INSERT INTO "english" VALUES (301, 'An encryption or decryption is still running. Please wait until it has finished.');
INSERT INTO "english" VALUES (302, 'The folder cannot be created or written to:');
INSERT INTO "english" VALUES (303, 'There is not enough free space on the disk for:');
INSERT INTO "english" VALUES (304, 'The package is damaged or incomplete.');
INSERT INTO "english" VALUES (305, 'of');
INSERT INTO "english" VALUES (390, 'Stop recording');
INSERT INTO "english" VALUES (400, 'Verified: unchanged since it was packed');
INSERT INTO "english" VALUES (401, 'Not verified: it carries no seal (made by an older program or with the seal turned off)');
INSERT INTO "english" VALUES (402, 'The package was changed or damaged after it was packed.');
INSERT INTO "english" VALUES (403, 'Refused: it carries no seal, and unsealed packages are not accepted.');
INSERT INTO "english" VALUES (404, 'Seal new packages and texts');
INSERT INTO "english" VALUES (405, 'Accept only sealed packages and texts');
INSERT INTO "english" VALUES (406, 'Seal');
INSERT INTO "english" VALUES (420, 'Not a contact file: nothing was imported or changed.');
INSERT INTO "english" VALUES (421, 'The documents folder cannot be used, so the program ends. Plug in the drive it lies on, or correct the Root entry of the settings file, and start again.');
INSERT INTO "english" VALUES (460, 'Save the opener page');
INSERT INTO "english" VALUES (461, 'The opener page was saved. Hand it to a contact who has not installed the program: it opens and makes packages and texts in any current browser, without a network.');
INSERT INTO "english" VALUES (462, 'Opener page: one web page that opens and makes packages and texts in a browser without the program, offline too. Save it from the result page or the share screen.');
