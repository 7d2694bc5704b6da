select REON,count(ARS) from dolvek
where DATUM = '1.1.26.'
and status = "Zaduzena"
GROUP BY REON