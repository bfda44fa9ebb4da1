-- The texts of the messages that are shown by code.
create table errcode (ecode text primary key, etext text);

create table users (
    name text primary key,
    pwd text not null, -- an Argon2id hash, or empty for no password
    qx integer not null -- 0 an administrator, 1 an ordinary user
);
insert into users values ('管理员', '', 0);
