select count(redbr) from dolvek
where REON = '5'
and datum = '22.12.26.'