SELECT * FROM "Clients" WHERE T1."Id" = 5 AND TRIM(Name) = "";
DELETE FROM t WHERE x = 'it''s'