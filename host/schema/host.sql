-- The texts of the messages that are shown by code.
create table errcode (ecode text primary key, etext text);

create table users (
    name text primary key,
    pwd text not null, -- an Argon2id hash, or empty for no password
    qx integer not null -- 0 an administrator, 1 an ordinary user
);
insert into users values ('管理员', '', 0);

-- The mark of this book, one row. Its backups carry it too, so that a backup of another book, such as one that a
-- copy of the data folder wrote, is told from this one's. The settings remember it, for when the database is lost.
create table identity (mark text not null);
insert into identity values (lower(hex(randomblob(16))));
