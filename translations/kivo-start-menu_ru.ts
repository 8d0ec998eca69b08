<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>BalooController</name>
    <message>
        <source>Indexation suspended</source>
        <translation>Индексирование приостановлено</translation>
    </message>
    <message>
        <source>Reached index size limit (%1 GB)
Current index size: %2</source>
        <translation>Достигнут предел размера индекса (%1 ГБ)
Текущий размер индекса: %2</translation>
    </message>
    <message>
        <source>Remove the limit and continue indexing</source>
        <translation>Снять ограничение и продолжить индексирование</translation>
    </message>
</context>
<context>
    <name>CommandServer</name>
    <message>
        <source>Prepend text to the current search query</source>
        <translation>Добавить текст в начало строки поиска</translation>
    </message>
    <message>
        <source>Open only in search mode</source>
        <translation>Открыть только поиск</translation>
    </message>
    <message>
        <source>Hide window</source>
        <translation>Скрыть окно</translation>
    </message>
    <message>
        <source>Show/Hide window</source>
        <translation>Показать или скрыть окно</translation>
    </message>
    <message>
        <source>Start with hidden window</source>
        <translation>Запустить со скрытым окном</translation>
    </message>
    <message>
        <source>Monitor name</source>
        <translation>Имя монитора</translation>
    </message>
    <message>
        <source>Corner position [0-3]</source>
        <translation>Угол экрана [0-3]</translation>
    </message>
    <message>
        <source>Taskbar height</source>
        <translation>Высота панели задач</translation>
    </message>
    <message>
        <source>Open menu settings dialog</source>
        <translation>Открыть настройки меню</translation>
    </message>
    <message>
        <source>Quit application</source>
        <translation>Завершить программу</translation>
    </message>
</context>
<context>
    <name>EntryModel</name>
    <message>
        <source>Add to:</source>
        <translation>Добавить в:</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Рабочий стол</translation>
    </message>
    <message>
        <source>Taskbar</source>
        <translation>Панель задач</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Автозапуск</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Свойства</translation>
    </message>
    <message>
        <source>Failed to copy %1 to %2</source>
        <translation>Не удалось скопировать %1 в %2</translation>
    </message>
    <message>
        <source>Failed to remove %1</source>
        <translation>Не удалось удалить %1</translation>
    </message>
</context>
<context>
    <name>FavoritesModel</name>
    <message>
        <source>Add to:</source>
        <translation>Добавить в:</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Рабочий стол</translation>
    </message>
    <message>
        <source>Taskbar</source>
        <translation>Панель задач</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Автозапуск</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Свойства</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>Удалить из избранного</translation>
    </message>
</context>
<context>
    <name>Header</name>
    <message>
        <source>Click to go to Session management and account settings</source>
        <translation>Нажмите, чтобы перейти к управлению сеансами и настройкам учётной записи</translation>
    </message>
    <message>
        <source>Detailed changes to the contents of the Start menu...</source>
        <translation>Подробная настройка содержимого меню «Пуск»...</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
</context>
<context>
    <name>HeaderSearchOnly</name>
    <message>
        <source>Search settings in the Start menu...</source>
        <translation>Настройки поиска в меню «Пуск»...</translation>
    </message>
    <message>
        <source>Search settings</source>
        <translation>Настройки поиска</translation>
    </message>
</context>
<context>
    <name>KCModuleItem</name>
    <message>
        <source>Sessions and users</source>
        <translation>Сеансы и пользователи</translation>
    </message>
    <message>
        <source>Personalization</source>
        <translation>Персонализация</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Startup and default applications</source>
        <translation>Автозапуск и выбор программ</translation>
    </message>
    <message>
        <source>Language and region</source>
        <translation>Язык и регион</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Экран</translation>
    </message>
    <message>
        <source>Mouse and touchpad</source>
        <translation>Мышь и сенсорная панель</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Клавиатура</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Электропитание</translation>
    </message>
    <message>
        <source>Printers and scanners</source>
        <translation>Принтеры и сканеры</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Система</translation>
    </message>
    <message>
        <source>Network and services</source>
        <translation>Сеть и службы</translation>
    </message>
    <message>
        <source>Client and server</source>
        <translation>Клиент и сервер</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Безопасность</translation>
    </message>
    <message>
        <source>Security policy</source>
        <translation>Политика безопасности</translation>
    </message>
    <message>
        <source>Users and groups</source>
        <translation>Пользователи и группы</translation>
    </message>
    <message>
        <source>Access control</source>
        <translation>Управление доступом</translation>
    </message>
    <message>
        <source>Events and audit</source>
        <translation>События и аудит</translation>
    </message>
    <message>
        <source>Software restrictions</source>
        <translation>Ограничения программной среды</translation>
    </message>
    <message>
        <source>Integrity control</source>
        <translation>Контроль целостности</translation>
    </message>
    <message>
        <source>Firewall</source>
        <translation>Межсетевой экран</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Другое</translation>
    </message>
</context>
<context>
    <name>Leave</name>
    <message>
        <source>Go to sessions</source>
        <translation>Перейти к сеансам</translation>
    </message>
    <message>
        <source>Go to session management and account settings</source>
        <translation>Перейти к управлению сеансами и настройкам учётной записи</translation>
    </message>
</context>
<context>
    <name>ListViewItemDelegate</name>
    <message>
        <source>Category</source>
        <translation>Категория</translation>
    </message>
</context>
<context>
    <name>MainPage</name>
    <message>
        <source>Loading, please wait...</source>
        <translation>Загрузка, подождите...</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Результаты поиска</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Cannot write the menu directory %1: %2</source>
        <translation>Не удаётся записать каталог меню %1: %2</translation>
    </message>
    <message>
        <source>Multimedia</source>
        <translation>Мультимедиа</translation>
    </message>
    <message>
        <source>Music, video and sound</source>
        <translation>Музыка, видео и звук</translation>
    </message>
    <message>
        <source>Development</source>
        <translation>Разработка</translation>
    </message>
    <message>
        <source>Programming tools</source>
        <translation>Средства программирования</translation>
    </message>
    <message>
        <source>Education</source>
        <translation>Образование</translation>
    </message>
    <message>
        <source>Learning programs</source>
        <translation>Обучающие программы</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Игры</translation>
    </message>
    <message>
        <source>Games and amusements</source>
        <translation>Игры и развлечения</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Графика</translation>
    </message>
    <message>
        <source>Drawing and picture tools</source>
        <translation>Рисование и работа с изображениями</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Интернет</translation>
    </message>
    <message>
        <source>Browsing, mail and chat</source>
        <translation>Браузеры, почта и общение</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Офис</translation>
    </message>
    <message>
        <source>Documents and spreadsheets</source>
        <translation>Документы и электронные таблицы</translation>
    </message>
    <message>
        <source>Science</source>
        <translation>Наука</translation>
    </message>
    <message>
        <source>Scientific programs</source>
        <translation>Научные программы</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Configuration of the system</source>
        <translation>Настройка системы</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Система</translation>
    </message>
    <message>
        <source>System tools</source>
        <translation>Системные программы</translation>
    </message>
    <message>
        <source>Utilities</source>
        <translation>Служебные</translation>
    </message>
    <message>
        <source>Small tools</source>
        <translation>Небольшие вспомогательные программы</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Прочие</translation>
    </message>
    <message>
        <source>Applications that fit no other category</source>
        <translation>Приложения, не вошедшие в другие категории</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Приложения</translation>
    </message>
</context>
<context>
    <name>Page</name>
    <message>
        <source>Nothing was found for the query &quot;%1&quot;, try again.</source>
        <translation>По запросу «%1» ничего не найдено, попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Enter the text to search for programs, documents, and files.</source>
        <translation>Введите текст для поиска программ, документов и файлов.</translation>
    </message>
</context>
<context>
    <name>ParametersModel</name>
    <message>
        <source>Add to:</source>
        <translation>Добавить в:</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Рабочий стол</translation>
    </message>
    <message>
        <source>Taskbar</source>
        <translation>Панель задач</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Автозапуск</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Свойства</translation>
    </message>
</context>
<context>
    <name>Places</name>
    <message>
        <source>Home</source>
        <comment>Домашняя</comment>
        <translation>Домашняя</translation>
    </message>
    <message>
        <source>Desktop</source>
        <comment>Рабочий стол</comment>
        <translation>Рабочий стол</translation>
    </message>
    <message>
        <source>Documents</source>
        <comment>Документы</comment>
        <translation>Документы</translation>
    </message>
    <message>
        <source>Images</source>
        <comment>Изображения</comment>
        <translation>Изображения</translation>
    </message>
    <message>
        <source>Music</source>
        <comment>Музыка</comment>
        <translation>Музыка</translation>
    </message>
    <message>
        <source>Video</source>
        <comment>Видео</comment>
        <translation>Видео</translation>
    </message>
    <message>
        <source>Downloads</source>
        <comment>Загрузки</comment>
        <translation>Загрузки</translation>
    </message>
    <message>
        <source>Trash</source>
        <comment>Корзина</comment>
        <translation>Корзина</translation>
    </message>
    <message>
        <source>Storage devices</source>
        <comment>Накопители</comment>
        <translation>Накопители</translation>
    </message>
    <message>
        <source>Network</source>
        <comment>Сеть</comment>
        <translation>Сеть</translation>
    </message>
</context>
<context>
    <name>PlacesModel</name>
    <message>
        <source>Add to:</source>
        <translation>Добавить в:</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Рабочий стол</translation>
    </message>
    <message>
        <source>Taskbar</source>
        <translation>Панель задач</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Автозапуск</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Свойства</translation>
    </message>
</context>
<context>
    <name>ProgramLauncher</name>
    <message>
        <source>Failed to start %1</source>
        <translation>Не удалось запустить %1</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>Не удалось открыть %1</translation>
    </message>
    <message>
        <source>Failed to copy %1 to %2</source>
        <translation>Не удалось скопировать %1 в %2</translation>
    </message>
    <message>
        <source>%1 failed: %2</source>
        <translation>Ошибка %1: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Managing sessions and settings of the current user</source>
        <translation>Управление сеансами и настройками текущего пользователя</translation>
    </message>
    <message>
        <source>Desktop design, Start menu and Taskbar</source>
        <translation>Оформление рабочего стола, меню «Пуск» и панели задач</translation>
    </message>
    <message>
        <source>Start menu search settings</source>
        <translation>Настройки поиска в меню «Пуск»</translation>
    </message>
    <message>
        <source>Auto-start and default program selection</source>
        <translation>Автозапуск и выбор программ по умолчанию</translation>
    </message>
    <message>
        <source>Setting the date and time, language settings</source>
        <translation>Настройка даты и времени, языковые параметры</translation>
    </message>
    <message>
        <source>Monitor Settings</source>
        <translation>Настройки монитора</translation>
    </message>
    <message>
        <source>Mouse and Touchpad options</source>
        <translation>Параметры мыши и сенсорной панели</translation>
    </message>
    <message>
        <source>Changing the layout and keyboard shortcuts</source>
        <translation>Смена раскладки и сочетания клавиш</translation>
    </message>
    <message>
        <source>Power saving modes</source>
        <translation>Режимы энергосбережения</translation>
    </message>
    <message>
        <source>Printer and printing management, document labeling</source>
        <translation>Управление принтерами и печатью, маркировка документов</translation>
    </message>
    <message>
        <source>Bootloader, updates and repositories settings</source>
        <translation>Настройка загрузчика, обновлений и репозиториев</translation>
    </message>
    <message>
        <source>Managing network services and connections</source>
        <translation>Управление сетевыми службами и подключениями</translation>
    </message>
    <message>
        <source>Domain, server and client settings</source>
        <translation>Настройки домена, сервера и клиента</translation>
    </message>
    <message>
        <source>Identification and Authentication Policy Settings</source>
        <translation>Настройка политик идентификации и аутентификации</translation>
    </message>
    <message>
        <source>Account and Group Management</source>
        <translation>Управление учётными записями и группами</translation>
    </message>
    <message>
        <source>Managing access control mechanisms in the system</source>
        <translation>Управление механизмами разграничения доступа в системе</translation>
    </message>
    <message>
        <source>Managing audit settings and viewing system logs</source>
        <translation>Управление настройками аудита и просмотр системных журналов</translation>
    </message>
    <message>
        <source>Managing software environment restriction mechanisms</source>
        <translation>Управление механизмами ограничения программной среды</translation>
    </message>
    <message>
        <source>Managing integrity control mechanisms</source>
        <translation>Управление механизмами контроля целостности</translation>
    </message>
    <message>
        <source>Managing network flow filtering mechanisms</source>
        <translation>Управление механизмами фильтрации сетевых потоков</translation>
    </message>
    <message>
        <source>View and edit user account data</source>
        <translation>Просмотр и изменение данных учётной записи</translation>
    </message>
    <message>
        <source>Recording and playback device settings</source>
        <translation>Настройка устройств записи и воспроизведения</translation>
    </message>
    <message>
        <source>Installing and configuring the video card driver</source>
        <translation>Установка и настройка драйвера видеокарты</translation>
    </message>
    <message>
        <source>Information about devices and their settings</source>
        <translation>Сведения об устройствах и их настройка</translation>
    </message>
    <message>
        <source>Settings for actions when connecting devices</source>
        <translation>Настройка действий при подключении устройств</translation>
    </message>
    <message>
        <source>Setting up the operating system bootloader</source>
        <translation>Настройка загрузчика операционной системы</translation>
    </message>
    <message>
        <source>Organizing and managing tasks in the operating system</source>
        <translation>Планирование и управление заданиями в операционной системе</translation>
    </message>
    <message>
        <source>Setting up system parameters using profiles</source>
        <translation>Настройка параметров системы с помощью профилей</translation>
    </message>
    <message>
        <source>Information about the system and the status of security functions</source>
        <translation>Сведения о системе и состоянии функций безопасности</translation>
    </message>
    <message>
        <source>Managing access rules for connected devices</source>
        <translation>Управление правилами доступа к подключаемым устройствам</translation>
    </message>
    <message>
        <source>Managing memory cleaning mechanisms</source>
        <translation>Управление механизмами очистки памяти</translation>
    </message>
    <message>
        <source>View operating system information</source>
        <translation>Сведения об операционной системе</translation>
    </message>
    <message>
        <source>System settings</source>
        <translation>Параметры системы</translation>
    </message>
    <message>
        <source>Centralized system management in a single window</source>
        <translation>Централизованное управление системой в одном окне</translation>
    </message>
</context>
<context>
    <name>RecentUsageModel</name>
    <message>
        <source>Add to:</source>
        <translation>Добавить в:</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Рабочий стол</translation>
    </message>
    <message>
        <source>Taskbar</source>
        <translation>Панель задач</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Автозапуск</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Свойства</translation>
    </message>
    <message>
        <source>Last launch: %1</source>
        <translation>Последний запуск: %1</translation>
    </message>
    <message>
        <source>Remove from the list</source>
        <translation>Удалить из списка</translation>
    </message>
    <message>
        <source>Clean all</source>
        <translation>Очистить всё</translation>
    </message>
    <message>
        <source>Open with...</source>
        <translation>Открыть с помощью...</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>Показать в файловом менеджере</translation>
    </message>
</context>
<context>
    <name>Rubricator</name>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Приложения</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Папки</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Документы</translation>
    </message>
    <message>
        <source>Archives</source>
        <translation>Архивы</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Изображения</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Аудио</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Search categories</source>
        <translation>Категории поиска</translation>
    </message>
</context>
<context>
    <name>RunnerResultsModel</name>
    <message>
        <source>Favorites</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Рабочий стол</translation>
    </message>
    <message>
        <source>Taskbar</source>
        <translation>Панель задач</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Автозапуск</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Приложения</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Архивы</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Аудио</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Документы</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папки</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Изображения</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>Failed to copy %1 to %2</source>
        <translation>Не удалось скопировать %1 в %2</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>&amp;Свойства</translation>
    </message>
    <message>
        <source>Subtext</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Путь</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Opened</source>
        <translation>Открыт</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Создан</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Изменён</translation>
    </message>
    <message>
        <source>Add shortcut:</source>
        <translation>Добавить ярлык:</translation>
    </message>
    <message>
        <source>Open in &amp;terminal</source>
        <translation>Открыть в &amp;терминале</translation>
    </message>
    <message>
        <source>&amp;Desktop</source>
        <translation>&amp;Рабочий стол</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>&amp;Домашняя папка</translation>
    </message>
    <message>
        <source>&amp;Documents</source>
        <translation>Д&amp;окументы</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Send to</source>
        <translation>&amp;Отправить</translation>
    </message>
    <message>
        <source>&amp;Open with...</source>
        <translation>Открыть с по&amp;мощью...</translation>
    </message>
    <message>
        <source>&amp;Show in file manager</source>
        <translation>Показать в &amp;файловом менеджере</translation>
    </message>
    <message>
        <source>Add shortcut to:</source>
        <translation>Добавить ярлык в:</translation>
    </message>
    <message>
        <source>Copy &amp;path</source>
        <translation>Копировать &amp;путь</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Enter text to search</source>
        <translation>Введите текст для поиска</translation>
    </message>
    <message>
        <source>Search line</source>
        <translation>Строка поиска</translation>
    </message>
</context>
<context>
    <name>SearchItemDescription</name>
    <message>
        <source>Copy the path</source>
        <translation>Копировать путь</translation>
    </message>
</context>
<context>
    <name>SystemEntry</name>
    <message>
        <source>Lock session</source>
        <translation>Заблокировать</translation>
    </message>
    <message>
        <source>Lock current session</source>
        <translation>Заблокировать текущий сеанс</translation>
    </message>
    <message>
        <source>New session in window</source>
        <translation>Новый сеанс в окне</translation>
    </message>
    <message>
        <source>Start a session as another user in the current window</source>
        <translation>Начать сеанс другого пользователя в текущем окне</translation>
    </message>
    <message>
        <source>New session</source>
        <translation>Новый сеанс</translation>
    </message>
    <message>
        <source>Switch to new user saving the current session</source>
        <translation>Сменить пользователя, сохранив текущий сеанс</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>Log out of the current session</source>
        <translation>Завершить текущий сеанс</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Расписание</translation>
    </message>
    <message>
        <source>Customize shutdown, reboot or block time</source>
        <translation>Настроить время выключения, перезагрузки или блокировки</translation>
    </message>
    <message>
        <source>Account settings</source>
        <translation>Учётная запись</translation>
    </message>
    <message>
        <source>Change account settings</source>
        <translation>Изменить настройки учётной записи</translation>
    </message>
    <message>
        <source>Sleep</source>
        <comment>Sleep</comment>
        <translation>Спящий режим</translation>
    </message>
    <message>
        <source>Suspend system, power connection required</source>
        <translation>Приостановить работу, питание должно оставаться подключённым</translation>
    </message>
    <message>
        <source>Hibernation</source>
        <translation>Гибернация</translation>
    </message>
    <message>
        <source>Shut down with quick return to work</source>
        <translation>Выключить с быстрым возвратом к работе</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Перезагрузить</translation>
    </message>
    <message>
        <source>Restart computer</source>
        <translation>Перезагрузить компьютер</translation>
    </message>
    <message>
        <source>Shut down</source>
        <translation>Выключить</translation>
    </message>
    <message>
        <source>Turn off computer</source>
        <translation>Выключить компьютер</translation>
    </message>
    <message>
        <source>Reboot and update</source>
        <translation>Обновить и перезагрузить</translation>
    </message>
    <message>
        <source>Restart computer and update</source>
        <translation>Перезагрузить компьютер и установить обновления</translation>
    </message>
    <message>
        <source>Shut down and update</source>
        <translation>Обновить и выключить</translation>
    </message>
    <message>
        <source>Turn off the computer and update the next time you start it</source>
        <translation>Выключить компьютер и установить обновления при следующем включении</translation>
    </message>
</context>
<context>
    <name>SystemModel</name>
    <message>
        <source>System actions</source>
        <translation>Системные действия</translation>
    </message>
</context>
<context>
    <name>TabBar</name>
    <message>
        <source>Sections of the Start menu</source>
        <translation>Разделы меню «Пуск»</translation>
    </message>
</context>
<context>
    <name>TabsModel</name>
    <message>
        <source>Sessions</source>
        <translation>Сеансы</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Приложения</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>No favorites yet. To add one, open the context menu of an application and choose &quot;Add to:&quot;, &quot;Favorites&quot;.</source>
        <translation>Избранного пока нет. Чтобы добавить приложение, откройте его контекстное меню и выберите «Добавить в:», «Избранное».</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Компьютер</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Недавние</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Выключение</translation>
    </message>
</context>
<context>
    <name>TextField</name>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Failed to write %1</source>
        <translation>Не удалось записать %1</translation>
    </message>
    <message>
        <source>Failed to create %1</source>
        <translation>Не удалось создать %1</translation>
    </message>
    <message>
        <source>Failed to enable autostart of %1</source>
        <translation>Не удалось включить автозапуск %1</translation>
    </message>
    <message>
        <source>Failed to copy %1 to %2</source>
        <translation>Не удалось скопировать %1 в %2</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Start menu</source>
        <translation>Меню «Пуск»</translation>
    </message>
    <message>
        <source>Enable debugging</source>
        <translation>Включить отладочный вывод</translation>
    </message>
    <message>
        <source>Kivo search panel
Kivo search panel application</source>
        <translation>Панель поиска Kivo
Приложение панели поиска Kivo</translation>
    </message>
</context>
</TS>
