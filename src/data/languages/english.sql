CREATE TABLE IF NOT EXISTS "english" (
	"id"	INTEGER NOT NULL UNIQUE,
	"text"	TEXT NOT NULL,
	PRIMARY KEY("id")
);
INSERT INTO "english" VALUES (1, 'The App needs some information from you'); -- AppNeedsInformation
INSERT INTO "english" VALUES (2, 'Firstname'); -- FirstName
INSERT INTO "english" VALUES (3, 'Lastname'); -- LastName
INSERT INTO "english" VALUES (4, 'User ID'); -- UserId
INSERT INTO "english" VALUES (5, 'Company'); -- Company
INSERT INTO "english" VALUES (6, 'Email'); -- Email
INSERT INTO "english" VALUES (8, 'Required inputs are missing'); -- MissingInput
INSERT INTO "english" VALUES (9, 'Database login'); -- DatabaseLogin
INSERT INTO "english" VALUES (10, 'Create your login'); -- CreateYourLogin
INSERT INTO "english" VALUES (12, 'Passwords do not match'); -- PasswordsDoNotMatch
INSERT INTO "english" VALUES (21, 'Encrypt'); -- Encrypt
INSERT INTO "english" VALUES (22, 'Decrypt'); -- Decrypt
INSERT INTO "english" VALUES (23, 'Contacts'); -- Contacts
INSERT INTO "english" VALUES (24, 'Delete files'); -- DeleteFiles
INSERT INTO "english" VALUES (25, 'Settings'); -- Settings
INSERT INTO "english" VALUES (26, 'Cancel'); -- Cancel
INSERT INTO "english" VALUES (27, 'Remove'); -- Remove
INSERT INTO "english" VALUES (29, 'OK'); -- Ok
INSERT INTO "english" VALUES (30, 'Ready'); -- Ready
INSERT INTO "english" VALUES (31, 'Recording in progress'); -- RecordingInProgress
INSERT INTO "english" VALUES (32, 'No microphone detected'); -- NoMicrophone
INSERT INTO "english" VALUES (33, 'Recording is not possible'); -- RecordingNotPossible
INSERT INTO "english" VALUES (34, 'The recording is finished'); -- RecordingFinished
INSERT INTO "english" VALUES (36, 'Please wait'); -- PleaseWait
INSERT INTO "english" VALUES (38, 'Password'); -- Password
INSERT INTO "english" VALUES (41, 'Decrypted content'); -- DecryptedContent
INSERT INTO "english" VALUES (42, 'Import contacts'); -- ImportContacts
INSERT INTO "english" VALUES (43, 'Contact type'); -- ContactType
INSERT INTO "english" VALUES (44, 'Person'); -- Person
INSERT INTO "english" VALUES (45, 'Group/Team'); -- GroupTeam
INSERT INTO "english" VALUES (46, 'Change DB Login'); -- ChangeDbLogin
INSERT INTO "english" VALUES (48, 'New password'); -- NewPassword
INSERT INTO "english" VALUES (50, 'Export DB'); -- ExportDb
INSERT INTO "english" VALUES (51, 'Share with'); -- ShareWith
INSERT INTO "english" VALUES (52, 'Share with an other person'); -- ShareWithAnotherPerson
INSERT INTO "english" VALUES (54, 'Language'); -- Language
INSERT INTO "english" VALUES (60, 'Error'); -- Error
INSERT INTO "english" VALUES (62, 'decrypt data'); -- DecryptData
INSERT INTO "english" VALUES (64, 'File not fond'); -- FileNotFound
INSERT INTO "english" VALUES (65, 'Process aborted'); -- ProcessAborted
INSERT INTO "english" VALUES (66, 'File'); -- File
INSERT INTO "english" VALUES (68, 'Error occurred during decryption'); -- DecryptionFailed
INSERT INTO "english" VALUES (69, 'Error occurred during encryption'); -- EncryptionFailed
INSERT INTO "english" VALUES (72, 'Error, database could not be decrypted!'); -- DatabaseNotDecrypted
INSERT INTO "english" VALUES (74, 'Unknown password'); -- UnknownPassword
INSERT INTO "english" VALUES (76, 'Unknown sender'); -- UnknownSender
INSERT INTO "english" VALUES (77, 'Delete contact?'); -- DeleteContactQuestion
INSERT INTO "english" VALUES (78, 'Delete'); -- Delete
INSERT INTO "english" VALUES (80, 'Password confirmation'); -- PasswordConfirmation
INSERT INTO "english" VALUES (83, 'Data successfully imported'); -- DataImported
INSERT INTO "english" VALUES (87, 'Encrypted files'); -- EncryptedFiles
INSERT INTO "english" VALUES (88, 'Decrypted files'); -- DecryptedFiles
INSERT INTO "english" VALUES (89, 'Exported contacts'); -- ExportedContacts
INSERT INTO "english" VALUES (90, 'Database backup files'); -- DatabaseBackupFiles
INSERT INTO "english" VALUES (95, 'Export Database'); -- ExportDatabase
INSERT INTO "english" VALUES (96, 'Create new Database'); -- CreateNewDatabase
INSERT INTO "english" VALUES (97, 'Warning: All contacts are deleted and an empty database is created.'); -- AllContactsDeletedWarning
INSERT INTO "english" VALUES (98, 'Do you really want to create a new database?'); -- CreateNewDatabaseQuestion
INSERT INTO "english" VALUES (99, 'Restore Database'); -- RestoreDatabase
INSERT INTO "english" VALUES (103, 'Backup Database'); -- BackupDatabase
INSERT INTO "english" VALUES (106, 'Bytes'); -- UnitBytes
INSERT INTO "english" VALUES (107, 'KB'); -- UnitKilobytes
INSERT INTO "english" VALUES (108, 'MB'); -- UnitMegabytes
INSERT INTO "english" VALUES (109, 'GB'); -- UnitGigabytes
INSERT INTO "english" VALUES (110, 'Yes'); -- Yes
INSERT INTO "english" VALUES (111, 'No'); -- No
INSERT INTO "english" VALUES (114, 'Share password from group'); -- ShareGroupPassword
INSERT INTO "english" VALUES (115, 'Database Backup'); -- DatabaseBackupTitle
INSERT INTO "english" VALUES (118, 'Contact'); -- Contact
INSERT INTO "english" VALUES (119, 'Description'); -- Description
INSERT INTO "english" VALUES (121, 'About'); -- About
INSERT INTO "english" VALUES (122, 'Encryption Standard'); -- EncryptionStandard
INSERT INTO "english" VALUES (123, 'AES

The Advanced Encryption Standard, or AES, is a symmetric block cipher chosen by the U.S. government to protect classified information.

quorvel 256 uses AES with 256-bit keys.

For encryption the following library is used:
OpenSSL (https://www.openssl.org)

'); -- EncryptionStandardDetails
INSERT INTO "english" VALUES (129, 'App updates'); -- AppUpdates
INSERT INTO "english" VALUES (130, 'Since quorvel 256 does not use an internet connection for security reasons, an automatic update process is not possible.

Therefore, please check for updates manually on a regular basis: click here or on “Update” to open the update page.



'); -- AppUpdatesDetails
INSERT INTO "english" VALUES (133, '%d duplicates found'); -- DuplicatesFound
INSERT INTO "english" VALUES (134, 'Should the duplicates be deleted?'); -- DeleteDuplicatesQuestion
INSERT INTO "english" VALUES (135, 'Search for duplicates'); -- SearchDuplicates
INSERT INTO "english" VALUES (136, 'Encrypt text only'); -- EncryptTextOnly
INSERT INTO "english" VALUES (137, 'Which format should be created?'); -- WhichFormatQuestion
INSERT INTO "english" VALUES (138, 'Plain text'); -- PlainText
INSERT INTO "english" VALUES (150, 'Open'); -- Open
INSERT INTO "english" VALUES (153, 'Root'); -- Root
INSERT INTO "english" VALUES (154, 'Share'); -- Share
INSERT INTO "english" VALUES (156, 'Restore'); -- Restore
INSERT INTO "english" VALUES (161, 'Application settings'); -- ApplicationSettings
INSERT INTO "english" VALUES (163, 'File association'); -- FileAssociation
INSERT INTO "english" VALUES (164, 'Encrypted AES files (*.aes)'); -- EncryptedPackageFiles
INSERT INTO "english" VALUES (165, 'Encrypted contact lists (*.pwl)'); -- EncryptedContactLists
INSERT INTO "english" VALUES (166, 'Password contact database'); -- PasswordContactDatabase
INSERT INTO "english" VALUES (167, 'Save files in'); -- SaveFilesIn
INSERT INTO "english" VALUES (169, 'Warning'); -- Warning
INSERT INTO "english" VALUES (172, 'The password was changed successfully'); -- PasswordChanged
INSERT INTO "english" VALUES (173, 'User settings'); -- UserSettings
INSERT INTO "english" VALUES (179, 'Local installation'); -- LocalInstallation
INSERT INTO "english" VALUES (180, 'Portable installation'); -- PortableInstallation
INSERT INTO "english" VALUES (182, 'Files'); -- Files
INSERT INTO "english" VALUES (183, 'Received encrypted files'); -- ReceivedEncryptedFiles
INSERT INTO "english" VALUES (184, 'Generate new password'); -- GenerateNewPassword
INSERT INTO "english" VALUES (185, 'Edit'); -- Edit
INSERT INTO "english" VALUES (187, 'Tools'); -- Tools
INSERT INTO "english" VALUES (188, 'Text'); -- Text
INSERT INTO "english" VALUES (189, 'clear all'); -- ClearAll
INSERT INTO "english" VALUES (190, 'Encrypted content'); -- EncryptedContent
INSERT INTO "english" VALUES (191, 'Show in explorer'); -- ShowInFileManager
INSERT INTO "english" VALUES (192, 'New contact'); -- NewContact
INSERT INTO "english" VALUES (193, 'Browse'); -- Browse
INSERT INTO "english" VALUES (194, 'Create USB clone'); -- CreateUsbClone
INSERT INTO "english" VALUES (195, 'Select USB drive'); -- SelectUsbDrive
INSERT INTO "english" VALUES (196, 'Copy contacts'); -- CopyContacts
INSERT INTO "english" VALUES (197, 'Copy all files created by quorvel 256'); -- CopyAllCreatedFiles
INSERT INTO "english" VALUES (198, 'Database not found'); -- DatabaseNotFound
INSERT INTO "english" VALUES (199, 'Copy'); -- Copy
INSERT INTO "english" VALUES (200, 'Properties'); -- Properties
INSERT INTO "english" VALUES (201, 'Record audio'); -- RecordAudio
INSERT INTO "english" VALUES (203, 'Show'); -- Show
INSERT INTO "english" VALUES (206, 'Members of the group'); -- GroupMembers
INSERT INTO "english" VALUES (207, 'Share user password'); -- ShareUserPassword
INSERT INTO "english" VALUES (208, 'The export was successfully completed.'); -- ExportDone
INSERT INTO "english" VALUES (209, 'Export error'); -- ExportError
INSERT INTO "english" VALUES (210, 'The process has been completed successfully.'); -- ProcessDone
INSERT INTO "english" VALUES (211, 'The process could not be completed.'); -- ProcessFailed
INSERT INTO "english" VALUES (213, 'Document'); -- Document
INSERT INTO "english" VALUES (217, 'Delete company DB'); -- DeleteCompanyDb
INSERT INTO "english" VALUES (226, 'Change document path'); -- ChangeDocumentPath
INSERT INTO "english" VALUES (227, 'Clone to PC'); -- CloneToPc
INSERT INTO "english" VALUES (228, 'File storage'); -- FileStorage
INSERT INTO "english" VALUES (231, 'User account'); -- UserAccount
INSERT INTO "english" VALUES (239, 'Do you really want to delete the company database?'); -- DeleteCompanyDbQuestion
INSERT INTO "english" VALUES (240, 'Update'); -- Update
INSERT INTO "english" VALUES (242, 'The company database could not be loaded.'); -- CompanyDbNotLoaded
INSERT INTO "english" VALUES (243, 'The incorrect database is deleted.'); -- IncorrectDbDeleted
INSERT INTO "english" VALUES (244, 'Securely delete decrypted files'); -- SecurelyDeleteDecrypted
INSERT INTO "english" VALUES (245, 'Delete decrypted files at the end of the program'); -- DeleteDecryptedAtExit
INSERT INTO "english" VALUES (246, 'Delete decrypted files at program start'); -- DeleteDecryptedAtStart
INSERT INTO "english" VALUES (247, 'All files were deleted'); -- AllFilesDeleted
INSERT INTO "english" VALUES (248, 'Not all files could be deleted'); -- NotAllFilesDeleted
INSERT INTO "english" VALUES (249, 'Do you really want to delete all decrypted files?'); -- DeleteDecryptedQuestion
INSERT INTO "english" VALUES (250, 'The decrypted files are deleted ...'); -- DecryptedFilesBeingDeleted
INSERT INTO "english" VALUES (251, 'Version'); -- Version
INSERT INTO "english" VALUES (300, 'Audio'); -- Audio
INSERT INTO "english" VALUES (301, 'An encryption or decryption is still running. Please wait until it has finished.'); -- EngineStillRunning
INSERT INTO "english" VALUES (302, 'The folder cannot be created or written to:'); -- FolderNotWritable
INSERT INTO "english" VALUES (303, 'There is not enough free space on the disk for:'); -- NotEnoughSpace
INSERT INTO "english" VALUES (304, 'The package is damaged or incomplete.'); -- PackageDamaged
INSERT INTO "english" VALUES (305, 'of'); -- ProgressOf
INSERT INTO "english" VALUES (390, 'Stop recording'); -- StopRecording
INSERT INTO "english" VALUES (400, 'Verified: unchanged since it was packed'); -- SealVerified
INSERT INTO "english" VALUES (401, 'Not verified: it carries no seal (made by an older program or with the seal turned off)'); -- SealNotVerified
INSERT INTO "english" VALUES (402, 'The package was changed or damaged after it was packed.'); -- SealBroken
INSERT INTO "english" VALUES (403, 'Refused: it carries no seal, and unsealed packages are not accepted.'); -- SealMissingRefused
INSERT INTO "english" VALUES (404, 'Seal new packages and texts'); -- SealNewPackages
INSERT INTO "english" VALUES (405, 'Accept only sealed packages and texts'); -- AcceptOnlySealed
INSERT INTO "english" VALUES (406, 'Seal'); -- Seal
INSERT INTO "english" VALUES (420, 'Not a contact file: nothing was imported or changed.'); -- NotAContactFile
INSERT INTO "english" VALUES (421, 'The documents folder cannot be used, so the program ends. Plug in the drive it lies on, or correct the Root entry of the settings file, and start again.'); -- DocumentsFolderUnusable
INSERT INTO "english" VALUES (460, 'Save the opener page'); -- SaveOpenerPage
INSERT INTO "english" VALUES (461, 'The opener page was saved. Hand it to a contact who has not installed the program: it opens and makes packages and texts in any current browser, without a network.'); -- OpenerPageSaved
INSERT INTO "english" VALUES (462, 'Opener page: one web page that opens and makes packages and texts in a browser without the program, offline too. Save it from the result page or the share screen.'); -- OpenerPageAbout
INSERT INTO "english" VALUES (520, 'Discard the message, the password and the attached files?'); -- DiscardMessageQuestion
INSERT INTO "english" VALUES (521, 'A package or text is still being made or opened. Close the program anyway? The unfinished output is removed.'); -- CloseWhileEngineRuns
INSERT INTO "english" VALUES (522, 'The message has not been encrypted yet. Close the program anyway? What you typed is lost.'); -- CloseWithUnsentMessage
INSERT INTO "english" VALUES (523, 'Close anyway'); -- CloseAnyway
INSERT INTO "english" VALUES (524, 'Keep working'); -- KeepWorking
INSERT INTO "english" VALUES (525, 'No file manager or program could be started to show it. Its location, to copy:'); -- NothingCouldShowLocation
INSERT INTO "english" VALUES (526, 'Saved in'); -- SavedIn
INSERT INTO "english" VALUES (527, 'Copied'); -- Copied
INSERT INTO "english" VALUES (528, 'Appearance'); -- Appearance
INSERT INTO "english" VALUES (529, 'Follow the desktop'); -- FollowDesktop
INSERT INTO "english" VALUES (530, 'Light'); -- LightScheme
INSERT INTO "english" VALUES (531, 'Dark'); -- DarkScheme
INSERT INTO "english" VALUES (463, 'Plain text: an encrypted one-line text to paste into an e-mail or a chat.'); -- PlainTextHint
INSERT INTO "english" VALUES (464, 'For security reasons quorvel 256 does not connect to the internet, so it cannot update itself. New versions come from whoever gave you the program.'); -- AppUpdatesOffline
INSERT INTO "english" VALUES (465, 'encrypt data'); -- EncryptData
INSERT INTO "english" VALUES (467, 'Global Test Key'); -- GlobalTestKey
INSERT INTO "english" VALUES (468, '(%1-bit version)'); -- BitVersion
INSERT INTO "english" VALUES (469, 'The restored contacts open with your current database password.'); -- RestoredWithCurrentPassword
INSERT INTO "english" VALUES (470, 'The restored contacts open with the password of the backup.'); -- RestoredWithBackupPassword
INSERT INTO "english" VALUES (471, 'The user ID may not contain blanks or any of these characters: ! " # $ % & '' ( ) * , . / : ; @ [ ] ^ |'); -- ContactUserIdCharacters
INSERT INTO "english" VALUES (472, 'The password is wrong: the contact database does not open with it. Please check it and try again.'); -- WrongPassword
INSERT INTO "english" VALUES (490, 'Save'); -- Save
INSERT INTO "english" VALUES (491, 'Your details were saved.'); -- DetailsSaved
INSERT INTO "english" VALUES (492, 'Proposed from your name: save to use it.'); -- ProposedUserId
INSERT INTO "english" VALUES (493, 'Set by your organisation.'); -- AssignedUserId
INSERT INTO "english" VALUES (494, 'The user ID may not contain blanks or any of these characters: ! " # $ % & '' ( ) * , . / : ; @ [ ] ^ |'); -- OwnUserIdCharacters
INSERT INTO "english" VALUES (495, 'Optional: it names your packages and shared contact files.'); -- OptionalUserId
INSERT INTO "english" VALUES (496, 'Password strength'); -- PasswordStrength
INSERT INTO "english" VALUES (497, 'Very weak'); -- StrengthVeryWeak
INSERT INTO "english" VALUES (498, 'Weak'); -- StrengthWeak
INSERT INTO "english" VALUES (499, 'Fair'); -- StrengthFair
INSERT INTO "english" VALUES (500, 'Strong'); -- StrengthStrong
INSERT INTO "english" VALUES (501, 'Very strong'); -- StrengthVeryStrong
INSERT INTO "english" VALUES (502, 'Time to crack: %1'); -- TimeToCrack
INSERT INTO "english" VALUES (503, 'instantly'); -- CrackInstantly
INSERT INTO "english" VALUES (504, '%1 seconds'); -- CrackSeconds
INSERT INTO "english" VALUES (505, '%1 minutes'); -- CrackMinutes
INSERT INTO "english" VALUES (506, '%1 hours'); -- CrackHours
INSERT INTO "english" VALUES (507, '%1 days'); -- CrackDays
INSERT INTO "english" VALUES (508, '%1 months'); -- CrackMonths
INSERT INTO "english" VALUES (509, '%1 years'); -- CrackYears
INSERT INTO "english" VALUES (510, 'centuries'); -- CrackCenturies
INSERT INTO "english" VALUES (511, 'Weak password'); -- WeakPasswordTitle
INSERT INTO "english" VALUES (512, 'This password is weak (time to crack: %1). Use it anyway?'); -- WeakPasswordQuestion
INSERT INTO "english" VALUES (513, 'Use anyway'); -- UseAnyway
INSERT INTO "english" VALUES (514, 'Choose another'); -- ChooseAnother
INSERT INTO "english" VALUES (535, 'Keyboard shortcuts'); -- KeyboardShortcuts
INSERT INTO "english" VALUES (536, 'Send the message (encrypt screen)'); -- ShortcutSend
INSERT INTO "english" VALUES (537, 'Open a package'); -- ShortcutOpenPackage
INSERT INTO "english" VALUES (538, 'Paste an encrypted text (decrypt screen)'); -- ShortcutPasteText
INSERT INTO "english" VALUES (539, 'Save the contact (contact form)'); -- ShortcutSaveContact
INSERT INTO "english" VALUES (540, 'Help (on the contact form: about the user ID; elsewhere: this page)'); -- ShortcutHelp
INSERT INTO "english" VALUES (541, 'Quit'); -- ShortcutQuit
INSERT INTO "english" VALUES (542, 'Ctrl'); -- CtrlKey
INSERT INTO "english" VALUES (532, 'The previous documents folder still holds %1 files (packages, backups, exported contacts and received files). Move them into the new folder?'); -- MoveDocumentsQuestion
INSERT INTO "english" VALUES (533, 'Move files'); -- MoveFiles
INSERT INTO "english" VALUES (534, 'Leave them'); -- LeaveFiles
INSERT INTO "english" VALUES (543, '%1 files were moved to the new documents folder.'); -- FilesMoved
INSERT INTO "english" VALUES (544, 'These files could not be moved and stay where they were:'); -- FilesNotMoved
INSERT INTO "english" VALUES (545, 'Moving the files to the new documents folder'); -- MovingDocuments
INSERT INTO "english" VALUES (560, 'The password does not open it, or it is not an encrypted package or text.'); -- WrongPasswordOrNotPackage
INSERT INTO "english" VALUES (561, 'This file cannot be read:'); -- FileCannotBeRead
INSERT INTO "english" VALUES (562, 'This file changed while it was being packed:'); -- FileChangedWhilePacking
INSERT INTO "english" VALUES (563, 'This file cannot be written:'); -- FileCannotBeWritten
INSERT INTO "english" VALUES (564, 'The package holds more than %1 files and entries; no more are read.'); -- EntryLimitReached
INSERT INTO "english" VALUES (565, 'The list of file names in the package is larger than %1 bytes; it is not read.'); -- NameListLimitReached
INSERT INTO "english" VALUES (566, 'A file larger than %1 bytes cannot be packed:'); -- EntryTooLarge
INSERT INTO "english" VALUES (567, 'The file system here cannot hold a file this large:'); -- FileSystemFileSizeLimit
INSERT INTO "english" VALUES (568, 'Every package name of the day is taken in:'); -- PackageNamesOfTheDayTaken
INSERT INTO "english" VALUES (569, 'The package names a file that cannot be stored:'); -- NameCannotBeStored
INSERT INTO "english" VALUES (570, 'The system has not enough memory or resources left for this.'); -- NoResourcesLeft
INSERT INTO "english" VALUES (571, '%1 files could not be stored. The first:'); -- FilesNotStored
INSERT INTO "english" VALUES (610, 'The file was not found: %1'); -- ContactFileNotFound
INSERT INTO "english" VALUES (611, 'The file does not open with this password: %1'); -- ContactFileDoesNotOpen
INSERT INTO "english" VALUES (612, 'The contact database is not open. Please log in again.'); -- ContactDatabaseNotOpen
INSERT INTO "english" VALUES (613, 'A password is required: without one the contacts would be stored unencrypted.'); -- ContactPasswordRequired
INSERT INTO "english" VALUES (614, 'The file %1 could not be written: %2'); -- ContactFileNotWritten
INSERT INTO "english" VALUES (615, 'The contact database %1 reported an error: %2'); -- ContactDatabaseError
INSERT INTO "english" VALUES (700, 'The file types are registered for you only: registering them for every user of this computer needs administrator rights, which were not granted.'); -- MachineRegistrationRefused
INSERT INTO "english" VALUES (701, 'The file types are removed for you only: removing them for every user of this computer needs administrator rights, which were not granted.'); -- MachineRemovalRefused
INSERT INTO "english" VALUES (702, 'The file types could not be registered completely:'); -- RegistrationFailed
INSERT INTO "english" VALUES (703, 'Only the program file is copied, without the libraries it needs: the copy starts only on computers where quorvel 256 is installed.'); -- CopyIsProgramFileOnly
INSERT INTO "english" VALUES (704, 'The copy is complete:'); -- CopyFinished
INSERT INTO "english" VALUES (705, 'Copying ...'); -- Copying
