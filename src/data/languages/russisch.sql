CREATE TABLE IF NOT EXISTS "русский" (
	"id"	INTEGER NOT NULL UNIQUE,
	"text"	TEXT NOT NULL,
	PRIMARY KEY("id")
);
INSERT INTO "русский" VALUES (1, 'Приложению нужны некоторые данные от вас');
INSERT INTO "русский" VALUES (2, 'Имя');
INSERT INTO "русский" VALUES (3, 'Фамилия');
INSERT INTO "русский" VALUES (4, 'ID пользователя');
INSERT INTO "русский" VALUES (5, 'Компания');
INSERT INTO "русский" VALUES (6, 'Эл. почта');
INSERT INTO "русский" VALUES (8, 'Не заполнены обязательные поля');
INSERT INTO "русский" VALUES (9, 'Вход в базу данных');
INSERT INTO "русский" VALUES (10, 'Создайте данные для входа');
INSERT INTO "русский" VALUES (12, 'Пароли не совпадают');
INSERT INTO "русский" VALUES (21, 'Зашифровать');
INSERT INTO "русский" VALUES (22, 'Расшифровать');
INSERT INTO "русский" VALUES (23, 'Контакты');
INSERT INTO "русский" VALUES (24, 'Удалить файлы');
INSERT INTO "русский" VALUES (25, 'Настройки');
INSERT INTO "русский" VALUES (26, 'Отмена');
INSERT INTO "русский" VALUES (27, 'Убрать');
INSERT INTO "русский" VALUES (29, 'ОК');
INSERT INTO "русский" VALUES (30, 'Готово');
INSERT INTO "русский" VALUES (31, 'Идёт запись');
INSERT INTO "русский" VALUES (32, 'Микрофон не обнаружен');
INSERT INTO "русский" VALUES (33, 'Запись невозможна');
INSERT INTO "русский" VALUES (34, 'Запись завершена');
INSERT INTO "русский" VALUES (36, 'Подождите');
INSERT INTO "русский" VALUES (38, 'Пароль');
INSERT INTO "русский" VALUES (41, 'Расшифрованное содержимое');
INSERT INTO "русский" VALUES (42, 'Импорт контактов');
INSERT INTO "русский" VALUES (43, 'Тип контакта');
INSERT INTO "русский" VALUES (44, 'Человек');
INSERT INTO "русский" VALUES (45, 'Группа/команда');
INSERT INTO "русский" VALUES (46, 'Изменить вход в БД');
INSERT INTO "русский" VALUES (48, 'Новый пароль');
INSERT INTO "русский" VALUES (50, 'Экспорт БД');
INSERT INTO "русский" VALUES (51, 'Поделиться с');
INSERT INTO "русский" VALUES (52, 'Поделиться с другим человеком');
INSERT INTO "русский" VALUES (54, 'Язык');
INSERT INTO "русский" VALUES (60, 'Ошибка');
INSERT INTO "русский" VALUES (62, 'Расшифровка данных');
INSERT INTO "русский" VALUES (64, 'Файл не найден');
INSERT INTO "русский" VALUES (65, 'Операция прервана');
INSERT INTO "русский" VALUES (66, 'Файл');
INSERT INTO "русский" VALUES (68, 'Ошибка при расшифровке');
INSERT INTO "русский" VALUES (69, 'Ошибка при шифровании');
INSERT INTO "русский" VALUES (72, 'Ошибка: не удалось расшифровать базу данных!');
INSERT INTO "русский" VALUES (74, 'Неизвестный пароль');
INSERT INTO "русский" VALUES (76, 'Неизвестный отправитель');
INSERT INTO "русский" VALUES (77, 'Удалить контакт?');
INSERT INTO "русский" VALUES (78, 'Удалить');
INSERT INTO "русский" VALUES (80, 'Подтверждение пароля');
INSERT INTO "русский" VALUES (83, 'Данные успешно импортированы');
INSERT INTO "русский" VALUES (87, 'Зашифрованные файлы');
INSERT INTO "русский" VALUES (88, 'Расшифрованные файлы');
INSERT INTO "русский" VALUES (89, 'Экспортированные контакты');
INSERT INTO "русский" VALUES (90, 'Резервные копии базы данных');
INSERT INTO "русский" VALUES (95, 'Экспорт базы данных');
INSERT INTO "русский" VALUES (96, 'Создать новую базу данных');
INSERT INTO "русский" VALUES (97, 'Внимание: все контакты будут удалены, и будет создана пустая база данных.');
INSERT INTO "русский" VALUES (98, 'Вы действительно хотите создать новую базу данных?');
INSERT INTO "русский" VALUES (99, 'Восстановить базу данных');
INSERT INTO "русский" VALUES (103, 'Создать резервную копию базы данных');
INSERT INTO "русский" VALUES (106, 'байт');
INSERT INTO "русский" VALUES (107, 'КБ');
INSERT INTO "русский" VALUES (108, 'МБ');
INSERT INTO "русский" VALUES (109, 'ГБ');
INSERT INTO "русский" VALUES (110, 'Да');
INSERT INTO "русский" VALUES (111, 'Нет');
INSERT INTO "русский" VALUES (114, 'Поделиться паролем группы');
INSERT INTO "русский" VALUES (115, 'Резервная копия базы данных');
INSERT INTO "русский" VALUES (118, 'Контакт');
INSERT INTO "русский" VALUES (119, 'Описание');
INSERT INTO "русский" VALUES (121, 'Информация');
INSERT INTO "русский" VALUES (122, 'Стандарт шифрования');
INSERT INTO "русский" VALUES (123, 'AES

Advanced Encryption Standard (AES) — симметричный блочный шифр, выбранный правительством США для защиты секретной информации.

quorvel 256 использует 256-битные ключи шифрования AES.

Для шифрования используется следующая библиотека:
OpenSSL (https://www.openssl.org)

');
INSERT INTO "русский" VALUES (129, 'Обновления приложения');
INSERT INTO "русский" VALUES (130, 'Из соображений безопасности quorvel 256 не подключается к Интернету, поэтому автоматическое обновление невозможно.

Регулярно проверяйте наличие обновлений вручную: щёлкните здесь или нажмите «Обновить», чтобы открыть страницу обновлений.



');
INSERT INTO "русский" VALUES (133, 'Найдено дубликатов: %d');
INSERT INTO "русский" VALUES (134, 'Удалить дубликаты?');
INSERT INTO "русский" VALUES (135, 'Поиск дубликатов');
INSERT INTO "русский" VALUES (136, 'Зашифровать только текст');
INSERT INTO "русский" VALUES (137, 'Какой формат создать?');
INSERT INTO "русский" VALUES (138, 'Обычный текст');
INSERT INTO "русский" VALUES (150, 'Открыть');
INSERT INTO "русский" VALUES (153, 'Корневая папка');
INSERT INTO "русский" VALUES (154, 'Поделиться');
INSERT INTO "русский" VALUES (156, 'Восстановить');
INSERT INTO "русский" VALUES (161, 'Настройки приложения');
INSERT INTO "русский" VALUES (163, 'Сопоставление файлов');
INSERT INTO "русский" VALUES (164, 'Зашифрованные файлы AES (*.aes)');
INSERT INTO "русский" VALUES (165, 'Зашифрованные списки контактов (*.pwl)');
INSERT INTO "русский" VALUES (166, 'Пароль базы данных контактов');
INSERT INTO "русский" VALUES (167, 'Сохранять файлы в');
INSERT INTO "русский" VALUES (169, 'Предупреждение');
INSERT INTO "русский" VALUES (172, 'Пароль успешно изменён');
INSERT INTO "русский" VALUES (173, 'Настройки пользователя');
INSERT INTO "русский" VALUES (179, 'Локальная установка');
INSERT INTO "русский" VALUES (180, 'Портативная установка');
INSERT INTO "русский" VALUES (182, 'Файлы');
INSERT INTO "русский" VALUES (183, 'Полученные зашифрованные файлы');
INSERT INTO "русский" VALUES (184, 'Создать новый пароль');
INSERT INTO "русский" VALUES (185, 'Изменить');
INSERT INTO "русский" VALUES (187, 'Инструменты');
INSERT INTO "русский" VALUES (188, 'Текст');
INSERT INTO "русский" VALUES (189, 'очистить всё');
INSERT INTO "русский" VALUES (190, 'Зашифрованное содержимое');
INSERT INTO "русский" VALUES (191, 'Показать в проводнике');
INSERT INTO "русский" VALUES (192, 'Новый контакт');
INSERT INTO "русский" VALUES (193, 'Обзор');
INSERT INTO "русский" VALUES (194, 'Создать USB-клон');
INSERT INTO "русский" VALUES (195, 'Выберите USB-накопитель');
INSERT INTO "русский" VALUES (196, 'Копировать контакты');
INSERT INTO "русский" VALUES (197, 'Копировать все файлы, созданные quorvel 256');
INSERT INTO "русский" VALUES (198, 'База данных не найдена');
INSERT INTO "русский" VALUES (199, 'Копировать');
INSERT INTO "русский" VALUES (200, 'Свойства');
INSERT INTO "русский" VALUES (201, 'Записать аудио');
INSERT INTO "русский" VALUES (203, 'Показать');
INSERT INTO "русский" VALUES (206, 'Участники группы');
INSERT INTO "русский" VALUES (207, 'Поделиться паролем пользователя');
INSERT INTO "русский" VALUES (208, 'Экспорт успешно завершён.');
INSERT INTO "русский" VALUES (209, 'Ошибка экспорта');
INSERT INTO "русский" VALUES (210, 'Операция успешно завершена.');
INSERT INTO "русский" VALUES (211, 'Не удалось завершить операцию.');
INSERT INTO "русский" VALUES (213, 'Документы');
INSERT INTO "русский" VALUES (217, 'Удалить БД компании');
INSERT INTO "русский" VALUES (226, 'Изменить путь к документам');
INSERT INTO "русский" VALUES (227, 'Клонировать на ПК');
INSERT INTO "русский" VALUES (228, 'Хранение файлов');
INSERT INTO "русский" VALUES (231, 'Учётная запись');
INSERT INTO "русский" VALUES (239, 'Вы действительно хотите удалить базу данных компании?');
INSERT INTO "русский" VALUES (240, 'Обновить');
INSERT INTO "русский" VALUES (242, 'Не удалось загрузить базу данных компании.');
INSERT INTO "русский" VALUES (243, 'Неверная база данных будет удалена.');
INSERT INTO "русский" VALUES (244, 'Надёжно удалить расшифрованные файлы');
INSERT INTO "русский" VALUES (245, 'Удалять расшифрованные файлы при завершении программы');
INSERT INTO "русский" VALUES (246, 'Удалять расшифрованные файлы при запуске программы');
INSERT INTO "русский" VALUES (247, 'Все файлы удалены');
INSERT INTO "русский" VALUES (248, 'Удалось удалить не все файлы');
INSERT INTO "русский" VALUES (249, 'Вы действительно хотите удалить все расшифрованные файлы?');
INSERT INTO "русский" VALUES (250, 'Удаление расшифрованных файлов ...');
INSERT INTO "русский" VALUES (251, 'Версия');
INSERT INTO "русский" VALUES (300, 'Аудио');
INSERT INTO "русский" VALUES (301, 'Шифрование или расшифровка ещё выполняется. Дождитесь её завершения.');
INSERT INTO "русский" VALUES (302, 'Не удаётся создать папку или записать в неё:');
INSERT INTO "русский" VALUES (303, 'Недостаточно свободного места на диске для:');
INSERT INTO "русский" VALUES (304, 'Пакет повреждён или неполон.');
INSERT INTO "русский" VALUES (305, 'из');
INSERT INTO "русский" VALUES (390, 'Остановить запись');
INSERT INTO "русский" VALUES (400, 'Проверено: не изменялось после упаковки');
INSERT INTO "русский" VALUES (401, 'Не проверено: нет печати (создано старой программой или с отключённой печатью)');
INSERT INTO "русский" VALUES (402, 'Пакет был изменён или повреждён после упаковки.');
INSERT INTO "русский" VALUES (403, 'Отклонено: нет печати, а пакеты без печати не принимаются.');
INSERT INTO "русский" VALUES (404, 'Запечатывать новые пакеты и тексты');
INSERT INTO "русский" VALUES (405, 'Принимать только запечатанные пакеты и тексты');
INSERT INTO "russisch" VALUES (406, 'Печать');
INSERT INTO "русский" VALUES (420, 'Это не файл контактов: ничего не импортировано и не изменено.');
