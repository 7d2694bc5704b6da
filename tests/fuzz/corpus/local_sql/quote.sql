select * from dolvek
where BROJ = '12''3'