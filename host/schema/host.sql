-- The texts of the messages that are shown by code.
create table errcode (ecode text primary key, etext text);
