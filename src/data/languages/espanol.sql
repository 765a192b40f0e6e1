CREATE TABLE IF NOT EXISTS "español" (
	"id"	INTEGER NOT NULL UNIQUE,
	"text"	TEXT NOT NULL,
	PRIMARY KEY("id")
);
INSERT INTO "español" VALUES (1, 'La aplicación necesita algunos datos tuyos');
INSERT INTO "español" VALUES (2, 'Nombre');
INSERT INTO "español" VALUES (3, 'Apellidos');
INSERT INTO "español" VALUES (4, 'ID de usuario');
INSERT INTO "español" VALUES (5, 'Empresa');
INSERT INTO "español" VALUES (6, 'Correo electrónico');
INSERT INTO "español" VALUES (8, 'Faltan datos obligatorios');
INSERT INTO "español" VALUES (9, 'Inicio de sesión en la base de datos');
INSERT INTO "español" VALUES (10, 'Crea tu inicio de sesión');
INSERT INTO "español" VALUES (12, 'Las contraseñas no coinciden');
INSERT INTO "español" VALUES (21, 'Cifrar');
INSERT INTO "español" VALUES (22, 'Descifrar');
INSERT INTO "español" VALUES (23, 'Contactos');
INSERT INTO "español" VALUES (24, 'Eliminar archivos');
INSERT INTO "español" VALUES (25, 'Configuración');
INSERT INTO "español" VALUES (26, 'Cancelar');
INSERT INTO "español" VALUES (27, 'Quitar');
INSERT INTO "español" VALUES (29, 'Aceptar');
INSERT INTO "español" VALUES (30, 'Listo');
INSERT INTO "español" VALUES (31, 'Grabación en curso');
INSERT INTO "español" VALUES (32, 'No se ha detectado ningún micrófono');
INSERT INTO "español" VALUES (33, 'No es posible grabar');
INSERT INTO "español" VALUES (34, 'La grabación ha finalizado');
INSERT INTO "español" VALUES (36, 'Espera, por favor');
INSERT INTO "español" VALUES (38, 'Contraseña');
INSERT INTO "español" VALUES (41, 'Contenido descifrado');
INSERT INTO "español" VALUES (42, 'Importar contactos');
INSERT INTO "español" VALUES (43, 'Tipo de contacto');
INSERT INTO "español" VALUES (44, 'Persona');
INSERT INTO "español" VALUES (45, 'Grupo/Equipo');
INSERT INTO "español" VALUES (46, 'Cambiar acceso a la BD');
INSERT INTO "español" VALUES (48, 'Nueva contraseña');
INSERT INTO "español" VALUES (50, 'Exportar BD');
INSERT INTO "español" VALUES (51, 'Compartir con');
INSERT INTO "español" VALUES (52, 'Compartir con otra persona');
INSERT INTO "español" VALUES (54, 'Idioma');
INSERT INTO "español" VALUES (60, 'Error');
INSERT INTO "español" VALUES (62, 'Descifrando datos');
INSERT INTO "español" VALUES (64, 'Archivo no encontrado');
INSERT INTO "español" VALUES (65, 'Proceso cancelado');
INSERT INTO "español" VALUES (66, 'Archivo');
INSERT INTO "español" VALUES (68, 'Se ha producido un error durante el descifrado');
INSERT INTO "español" VALUES (69, 'Se ha producido un error durante el cifrado');
INSERT INTO "español" VALUES (72, 'Error: ¡no se ha podido descifrar la base de datos!');
INSERT INTO "español" VALUES (74, 'Contraseña desconocida');
INSERT INTO "español" VALUES (76, 'Remitente desconocido');
INSERT INTO "español" VALUES (77, '¿Eliminar el contacto?');
INSERT INTO "español" VALUES (78, 'Eliminar');
INSERT INTO "español" VALUES (80, 'Confirmar contraseña');
INSERT INTO "español" VALUES (83, 'Datos importados correctamente');
INSERT INTO "español" VALUES (87, 'Archivos cifrados');
INSERT INTO "español" VALUES (88, 'Archivos descifrados');
INSERT INTO "español" VALUES (89, 'Contactos exportados');
INSERT INTO "español" VALUES (90, 'Copias de seguridad de la base de datos');
INSERT INTO "español" VALUES (95, 'Exportar base de datos');
INSERT INTO "español" VALUES (96, 'Crear base de datos nueva');
INSERT INTO "español" VALUES (97, 'Advertencia: se eliminarán todos los contactos y se creará una base de datos vacía.');
INSERT INTO "español" VALUES (98, '¿Seguro que quieres crear una base de datos nueva?');
INSERT INTO "español" VALUES (99, 'Restaurar base de datos');
INSERT INTO "español" VALUES (103, 'Hacer copia de seguridad de la base de datos');
INSERT INTO "español" VALUES (106, 'bytes');
INSERT INTO "español" VALUES (107, 'KB');
INSERT INTO "español" VALUES (108, 'MB');
INSERT INTO "español" VALUES (109, 'GB');
INSERT INTO "español" VALUES (110, 'Sí');
INSERT INTO "español" VALUES (111, 'No');
INSERT INTO "español" VALUES (114, 'Compartir contraseña del grupo');
INSERT INTO "español" VALUES (115, 'Copia de seguridad de la base de datos');
INSERT INTO "español" VALUES (118, 'Contacto');
INSERT INTO "español" VALUES (119, 'Descripción');
INSERT INTO "español" VALUES (121, 'Información');
INSERT INTO "español" VALUES (122, 'Estándar de cifrado');
INSERT INTO "español" VALUES (123, 'AES

El Advanced Encryption Standard (AES) es un cifrado simétrico por bloques elegido por el Gobierno de EE. UU. para proteger información clasificada.

quorvel 256 utiliza claves de cifrado AES de 256 bits.

Para el cifrado se utiliza la siguiente biblioteca:
OpenSSL (https://www.openssl.org)

');
INSERT INTO "español" VALUES (129, 'Actualizaciones de la aplicación');
INSERT INTO "español" VALUES (130, 'Como quorvel 256 no utiliza ninguna conexión a Internet por motivos de seguridad, no es posible actualizarlo automáticamente.

Por eso, comprueba manualmente y con regularidad si hay actualizaciones: haz clic aquí o en «Actualizar» para abrir la página de actualizaciones.



');
INSERT INTO "español" VALUES (133, 'Se han encontrado %d duplicados');
INSERT INTO "español" VALUES (134, '¿Eliminar los duplicados?');
INSERT INTO "español" VALUES (135, 'Buscar duplicados');
INSERT INTO "español" VALUES (136, 'Cifrar solo texto');
INSERT INTO "español" VALUES (137, '¿Qué formato quieres crear?');
INSERT INTO "español" VALUES (138, 'Texto sin formato');
INSERT INTO "español" VALUES (150, 'Abrir');
INSERT INTO "español" VALUES (153, 'Carpeta raíz');
INSERT INTO "español" VALUES (154, 'Compartir');
INSERT INTO "español" VALUES (156, 'Restaurar');
INSERT INTO "español" VALUES (161, 'Configuración de la aplicación');
INSERT INTO "español" VALUES (163, 'Asociación de archivos');
INSERT INTO "español" VALUES (164, 'Archivos AES cifrados (*.aes)');
INSERT INTO "español" VALUES (165, 'Listas de contactos cifradas (*.pwl)');
INSERT INTO "español" VALUES (166, 'Contraseña de la base de datos de contactos');
INSERT INTO "español" VALUES (167, 'Guardar archivos en');
INSERT INTO "español" VALUES (169, 'Advertencia');
INSERT INTO "español" VALUES (172, 'La contraseña se ha cambiado correctamente');
INSERT INTO "español" VALUES (173, 'Configuración de usuario');
INSERT INTO "español" VALUES (179, 'Instalación local');
INSERT INTO "español" VALUES (180, 'Instalación portátil');
INSERT INTO "español" VALUES (182, 'Archivos');
INSERT INTO "español" VALUES (183, 'Archivos cifrados recibidos');
INSERT INTO "español" VALUES (184, 'Generar contraseña nueva');
INSERT INTO "español" VALUES (185, 'Editar');
INSERT INTO "español" VALUES (187, 'Herramientas');
INSERT INTO "español" VALUES (188, 'Texto');
INSERT INTO "español" VALUES (189, 'borrar todo');
INSERT INTO "español" VALUES (190, 'Contenido cifrado');
INSERT INTO "español" VALUES (191, 'Mostrar en el Explorador');
INSERT INTO "español" VALUES (192, 'Nuevo contacto');
INSERT INTO "español" VALUES (193, 'Examinar');
INSERT INTO "español" VALUES (194, 'Crear clon USB');
INSERT INTO "español" VALUES (195, 'Seleccionar unidad USB');
INSERT INTO "español" VALUES (196, 'Copiar contactos');
INSERT INTO "español" VALUES (197, 'Copiar todos los archivos creados por quorvel 256');
INSERT INTO "español" VALUES (198, 'Base de datos no encontrada');
INSERT INTO "español" VALUES (199, 'Copiar');
INSERT INTO "español" VALUES (200, 'Propiedades');
INSERT INTO "español" VALUES (201, 'Grabar audio');
INSERT INTO "español" VALUES (203, 'Mostrar');
INSERT INTO "español" VALUES (206, 'Miembros del grupo');
INSERT INTO "español" VALUES (207, 'Compartir contraseña de usuario');
INSERT INTO "español" VALUES (208, 'La exportación se ha completado correctamente.');
INSERT INTO "español" VALUES (209, 'Error de exportación');
INSERT INTO "español" VALUES (210, 'El proceso se ha completado correctamente.');
INSERT INTO "español" VALUES (211, 'No se ha podido completar el proceso.');
INSERT INTO "español" VALUES (213, 'Documentos');
INSERT INTO "español" VALUES (217, 'Eliminar BD de empresa');
INSERT INTO "español" VALUES (226, 'Cambiar ruta de documentos');
INSERT INTO "español" VALUES (227, 'Clonar en el PC');
INSERT INTO "español" VALUES (228, 'Almacenamiento de archivos');
INSERT INTO "español" VALUES (231, 'Cuenta de usuario');
INSERT INTO "español" VALUES (239, '¿Seguro que quieres eliminar la base de datos de la empresa?');
INSERT INTO "español" VALUES (240, 'Actualizar');
INSERT INTO "español" VALUES (242, 'No se ha podido cargar la base de datos de la empresa.');
INSERT INTO "español" VALUES (243, 'Se eliminará la base de datos incorrecta.');
INSERT INTO "español" VALUES (244, 'Eliminar de forma segura los archivos descifrados');
INSERT INTO "español" VALUES (245, 'Eliminar los archivos descifrados al cerrar el programa');
INSERT INTO "español" VALUES (246, 'Eliminar los archivos descifrados al iniciar el programa');
INSERT INTO "español" VALUES (247, 'Se han eliminado todos los archivos');
INSERT INTO "español" VALUES (248, 'No se han podido eliminar todos los archivos');
INSERT INTO "español" VALUES (249, '¿Seguro que quieres eliminar todos los archivos descifrados?');
INSERT INTO "español" VALUES (250, 'Eliminando los archivos descifrados ...');
INSERT INTO "español" VALUES (251, 'Versión');
INSERT INTO "español" VALUES (300, 'Audio');
INSERT INTO "español" VALUES (301, 'Todavía se está ejecutando un cifrado o descifrado. Espere a que termine.');
INSERT INTO "español" VALUES (302, 'No se puede crear la carpeta o escribir en ella:');
INSERT INTO "español" VALUES (303, 'No hay suficiente espacio libre en el disco para:');
INSERT INTO "español" VALUES (304, 'El paquete está dañado o incompleto.');
INSERT INTO "español" VALUES (305, 'de');
INSERT INTO "español" VALUES (390, 'Detener la grabación');
INSERT INTO "español" VALUES (400, 'Verificado: sin cambios desde que se empaquetó');
INSERT INTO "español" VALUES (401, 'No verificado: no lleva sello (creado por un programa anterior o con el sello desactivado)');
INSERT INTO "español" VALUES (402, 'El paquete fue modificado o dañado después de empaquetarlo.');
INSERT INTO "español" VALUES (403, 'Rechazado: no lleva sello y no se aceptan paquetes sin sello.');
INSERT INTO "español" VALUES (404, 'Sellar los paquetes y textos nuevos');
INSERT INTO "español" VALUES (405, 'Aceptar solo paquetes y textos sellados');
INSERT INTO "español" VALUES (406, 'Sello');
INSERT INTO "español" VALUES (420, 'No es un archivo de contactos: no se ha importado ni cambiado nada.');
INSERT INTO "español" VALUES (421, 'No se puede usar la carpeta de documentos, por lo que el programa se cierra. Conecte la unidad en la que se encuentra o corrija la entrada Root del archivo de configuración y vuelva a iniciarlo.');
INSERT INTO "español" VALUES (460, 'Guardar la página de apertura');
INSERT INTO "español" VALUES (461, 'La página de apertura se ha guardado. Entréguela a un contacto que no tenga instalado el programa: abre y crea paquetes y textos en cualquier navegador actual, sin red.');
INSERT INTO "español" VALUES (462, 'Página de apertura: una única página web que abre y crea paquetes y textos en el navegador sin el programa, también sin conexión. Guárdela desde la página de resultados o al compartir contactos.');
